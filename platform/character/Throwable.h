#pragma once
// Throwable: a thrown charge (grenade). After fuseTime seconds of game time it hurts every
// damage receiver within radius metres but the thrower's (full damage at the centre, half at
// the edge, pushed away and knocked down) and removes itself.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {

class Throwable : public Component {
    OC_COMPONENT(Throwable)
public:
    float fuseTime = 2;
    float radius = 5;
    int damage = 80;
    float force = 8;
    float senselessTime = 2;
    std::vector<std::string> hitLayers;
    Ref<Object> sender;

    Event<const Vec3&> onExplode;

    void Explode();
    void OnStart() override;

    static void DeclareFields(Fields<Throwable>& f) {
        f.Add("fuseTime", &Throwable::fuseTime);
        f.Add("radius", &Throwable::radius);
        f.Add("damage", &Throwable::damage);
        f.Add("force", &Throwable::force);
        f.Add("senselessTime", &Throwable::senselessTime);
        f.Add("hitLayers", &Throwable::hitLayers);
    }

private:
    bool exploded_ = false;
};

}  // namespace oc
