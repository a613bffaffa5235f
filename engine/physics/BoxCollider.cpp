/*
 * Builds the world box from the transform; the absolute scale keeps mirrored objects from flipping
 * half-sizes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Object.h"

namespace oc {

Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    return Shape::MakeBox(t.TransformPoint(center), size * 0.5f * glm::abs(t.lossyScale()), t.rotation());
}

OC_REGISTER_COMPONENT(BoxCollider)

}  // namespace oc
