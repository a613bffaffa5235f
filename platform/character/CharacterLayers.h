#pragma once
// Helpers shared by the character components: layer masks from content names and the
// "is this collider part of me" test used by every cast that must not hit its caster.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace oc::character {

// Mask of the named layers; every raycast layer when the list is empty. Unknown names are
// logged once per call and add nothing.
std::uint32_t MaskFromNames(Engine& engine, const std::vector<std::string>& names, const std::string& owner);
// Whether collider belongs to the tree under root.
bool IsPartOf(const Collider& collider, const Object* root);
// The closest solid hit along the ray that is part of neither ignoreRoot nor alsoIgnore;
// false when none.
bool RaycastIgnoring(Physics& physics, const Vec3& origin, const Vec3& direction, float maxDistance,
                     std::uint32_t mask, const Object* ignoreRoot, RaycastHit& out,
                     std::vector<RaycastHit>& scratch, const Object* alsoIgnore = nullptr);

}  // namespace oc::character
