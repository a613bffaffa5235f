/*
 * Fills material slots and tests the shape's world-space box against the cameras listed in the
 * engine's RenderSystem.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace oc {

void Renderer::SetSharedMaterial(Material* m) { SetSharedMaterial(0, m); }

void Renderer::SetSharedMaterial(int index, Material* m) {
    if (index < 0) return;
    if (sharedMaterials.size() <= static_cast<std::size_t>(index)) sharedMaterials.resize(static_cast<std::size_t>(index) + 1, nullptr);
    sharedMaterials[static_cast<std::size_t>(index)] = m;
}

Bounds Renderer::bounds() const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 half = size * 0.5f;
    // A plane is flat, so size.y must not thicken its box.
    if (shape == PrimitiveShape::Plane) half.y = 0;
    const Vec3 c = Vec3(m * Vec4(center, 1));
    Vec3 e(0);
    // Column i is local axis i in world space, and summing absolute values encloses the rotated
    // box: a unit cube turned 45° about Y gets 0.707 in x and z.
    for (int i = 0; i < 3; ++i) e += glm::abs(Vec3(m[i])) * half[i];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = bounds();
    for (Camera* c : RenderSystem::Of(engine()).cameras())
        if (c->IsVisible(b)) return true;
    return false;
}

OC_REGISTER_COMPONENT(Renderer)

}  // namespace oc
