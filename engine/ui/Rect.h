#pragma once
// An axis-aligned rectangle in a rectangle transform's local space (pivot at the origin),
// in UI units (screen pixels divided by the canvas scale).

#include "engine/core/Math.h"

namespace oc {

struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges count as inside.
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

}  // namespace oc
