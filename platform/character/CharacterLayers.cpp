/*
 * Builds layer masks from names and casts rays that pass through the caster's own colliders.
 */
#include "platform/character/CharacterLayers.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace oc::character {

std::uint32_t MaskFromNames(Engine& engine, const std::vector<std::string>& names, const std::string& owner) {
    // Only an empty list means the default layers. A list with nothing but unknown names yields
    // mask 0, which matches no layer.
    if (names.empty()) return Physics::kDefaultRaycastLayers;
    std::uint32_t mask = 0;
    for (const auto& n : names) {
        const int l = engine.layers().NameToLayer(n);
        if (l < 0) Log::Warning("{}: unknown layer \"{}\" in a layer list; add it to project.json", owner, n);
        else mask |= 1u << l;
    }
    return mask;
}

bool IsPartOf(const Collider& collider, const Object* root) {
    if (!root) return false;
    return collider.transform().IsChildOf(root->transform());
}

bool RaycastIgnoring(Physics& physics, const Vec3& origin, const Vec3& direction, float maxDistance,
                     std::uint32_t mask, const Object* ignoreRoot, RaycastHit& out,
                     std::vector<RaycastHit>& scratch, const Object* alsoIgnore) {
    // Triggers are left out. The loop takes the first acceptable entry, so the result is the
    // closest only because hits are expected in order of distance; scratch is overwritten by each
    // call.
    const int n = physics.RaycastAll(Ray(origin, direction), scratch, maxDistance, mask, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        const Collider* c = scratch[i].collider.get();
        if (!c || IsPartOf(*c, ignoreRoot) || IsPartOf(*c, alsoIgnore)) continue;
        out = scratch[i];
        return true;
    }
    return false;
}

}  // namespace oc::character
