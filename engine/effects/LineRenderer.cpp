/*
 * Edits the point list by index and turns points into world positions and widths; the index checks
 * in the two accessors keep bad indices away from the vector.
 */
#include "engine/effects/LineRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace oc {

void LineRenderer::SetPositionCount(int n) {
    n = std::max(0, n);
    // Copied by value, since resize may move the storage that back() refers to.
    const Vec3 fill = positions.empty() ? Vec3(0) : positions.back();
    positions.resize(static_cast<std::size_t>(n), fill);
}

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<std::size_t>(i)] : Vec3(0);
}

float LineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Widths 0.1 and 0.3 at t 0.5 give 0.2.
    return startWidth + (endWidth - startWidth) * t;
}

Vec3 LineRenderer::WorldPosition(int i) const {
    const Vec3 p = GetPosition(i);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

OC_REGISTER_COMPONENT(LineRenderer)

}  // namespace oc
