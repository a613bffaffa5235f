#pragma once
// The population recycler, on every spawned vehicle and pedestrian: once a second it looks
// whether the object is far from the player and out of every camera's sight, and then hands
// it back to the spawner (AI traffic, living pedestrians) or destroys it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class Renderer;
}
class IRecyclable;

class DestroyGameObject : public oc::Component {
    OC_COMPONENT(DestroyGameObject)
public:
    static constexpr oc::Vec3 kParking{-1000, -1000, -1000};

    float clearDistance = 150;
    oc::Ref<oc::Object> myRoot;
    oc::Ref<oc::Renderer> myBody;
    float checkCD = 1;
    float checkTimer = 0;
    bool doPool = true;

    static void DeclareFields(oc::Fields<DestroyGameObject>& f);
    void OnStart() override;
    void OnUpdate() override;
    // One look; public for the spawner and tests.
    void Check();

private:
    oc::Ref<IRecyclable> controller_;
};
