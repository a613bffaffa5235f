#pragma once
// ProjectilePool: keeps spent projectiles of each template inactive for reuse, so a fight does
// not create and destroy objects per shot. One per engine, made on first use; it survives
// scene loads.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class Projectile;

class ProjectilePool : public Component {
    OC_COMPONENT(ProjectilePool)
public:
    static ProjectilePool* Instance(Engine& engine);
    // An active copy of the template at the pose, reused when one is free; null when the
    // template has no Projectile component.
    static Projectile* Spawn(Engine& engine, const Object& templ, const Vec3& position, const Quat& rotation);
    // Deactivates a projectile for reuse.
    static void Release(Projectile& p);

    std::size_t freeCount() const;

private:
    struct Entry {
        const Object* templ;
        std::vector<Ref<Projectile>> free;
    };
    std::vector<Entry> entries_;
};

}  // namespace oc
