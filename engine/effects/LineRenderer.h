#pragma once
// LineRenderer: a polyline of points (world space, or the object's local space) whose width
// goes from startWidth to endWidth along it. The enabled flag shows and hides it.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace oc {

class LineRenderer : public Component {
    OC_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor, endColor;
    bool useWorldSpace = true;
    Material* material = nullptr;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or zeros), or drops the tail.
    void SetPositionCount(int n);
    // Out-of-range indices are ignored (reads give zero).
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    // Kept in the line's own buffer: a guide that redraws its path every frame allocates
    // only when the path gets longer than any before.
    void SetPositions(const std::vector<Vec3>& points) {
        if (positions.capacity() < points.size()) positions.reserve(2 * points.size());
        positions.assign(points.begin(), points.end());
    }
    // Width at a share t (0..1) of the way along the line.
    float WidthAt(float t) const;
    // The point in world space.
    Vec3 WorldPosition(int index) const;

    static void DeclareFields(Fields<LineRenderer>& f) {
        f.Add("positions", &LineRenderer::positions);
        f.Add("startWidth", &LineRenderer::startWidth);
        f.Add("endWidth", &LineRenderer::endWidth);
        f.Add("startColor", &LineRenderer::startColor);
        f.Add("endColor", &LineRenderer::endColor);
        f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
        f.Add("material", &LineRenderer::material);
    }
};

}  // namespace oc
