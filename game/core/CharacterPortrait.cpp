/*
 * Turns a 3D body into flat shapes in two passes. The first brings each renderer's centre into the
 * root's space, drops the depth and collects rectangles and ellipses in metres. The second takes
 * the bounds of them all and maps them into the unit square with one scale for both axes, which
 * keeps the body's proportions. The backdrop enters the list before the figure.
 */
#include "game/core/CharacterPortrait.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

using Shape = oc::SpriteShape;

// A shape in metres of the front view (x across, y up) before fitting.
struct Part {
    Shape::Kind kind;
    // Opposite corners, so the common bounds come from plain minima and maxima; they become
    // position and size only when pushed into the sprite.
    float x0, y0, x1, y1;
    oc::Color color;
};

}  // namespace

void CharacterPortrait::Draw(const oc::Object& body, oc::Sprite& into) {
    std::vector<Part> parts;
    const oc::Transform& root = body.transform();
    for (const oc::Renderer* r : body.GetComponentsInChildren<oc::Renderer>(true)) {
        if (r->shape == oc::PrimitiveShape::Plane) continue;  // flat: nothing to see from the front
        const oc::Material* m = r->sharedMaterial();
        const oc::Color c = m ? m->drawnColor() : oc::Color{0.8f, 0.8f, 0.8f, 1};
        // Going through world space into the root's space makes the picture independent of where
        // the root stands or faces.
        const oc::Vec3 centre = root.InverseTransformPoint(r->transform().TransformPoint(r->center));
        const oc::Vec3 scale = r->transform().lossyScale();
        const float w = r->size.x * scale.x, h = r->size.y * scale.y;
        const float x0 = centre.x - w * 0.5f, x1 = centre.x + w * 0.5f;
        const float y0 = centre.y - h * 0.5f, y1 = centre.y + h * 0.5f;
        switch (r->shape) {
            case oc::PrimitiveShape::Sphere: parts.push_back({Shape::Kind::Ellipse, x0, y0, x1, y1, c}); break;
            case oc::PrimitiveShape::Capsule: {
                // Upright: round ends as wide as the body.
                const float cap = std::min(w, h) * 0.5f;
                // For 0.4 wide and 1.8 high, cap is 0.2: a rectangle 1.4 high with an ellipse 0.4
                // high centred on each end. When the width is the larger, the rectangle shrinks to
                // no height and both ellipses coincide.
                parts.push_back({Shape::Kind::Rectangle, x0, y0 + cap, x1, y1 - cap, c});
                parts.push_back({Shape::Kind::Ellipse, x0, y0, x1, y0 + 2 * cap, c});
                parts.push_back({Shape::Kind::Ellipse, x0, y1 - 2 * cap, x1, y1, c});
                break;
            }
            default: parts.push_back({Shape::Kind::Rectangle, x0, y0, x1, y1, c}); break;
        }
    }

    auto* sprite = &into;
    sprite->shapes.clear();
    oc::Color figure{0.5f, 0.5f, 0.5f, 1};
    if (!parts.empty()) figure = parts.front().color;
    // Leaves 0.4 of the first part's colour, so the plain grey of an empty body, 0.5, becomes 0.2.
    const float k = 1 - kBackdropShade;
    sprite->shapes.push_back({Shape::Kind::Rectangle, {0, 0, 1, 1}, {figure.r * k, figure.g * k, figure.b * k, 1}});
    if (parts.empty()) return;

    float minX = parts[0].x0, maxX = parts[0].x1, minY = parts[0].y0, maxY = parts[0].y1;
    for (const Part& p : parts) {
        minX = std::min(minX, p.x0), maxX = std::max(maxX, p.x1);
        minY = std::min(minY, p.y0), maxY = std::max(maxY, p.y1);
    }
    // The floor keeps the division below from hitting zero when the parts have no size.
    const float extent = std::max({maxX - minX, maxY - minY, 1e-3f});
    const float s = kFill / extent;
    // Centred in the square.
    const float ox = 0.5f - (minX + maxX) * 0.5f * s, oy = 0.5f - (minY + maxY) * 0.5f * s;
    // A body 2 high standing on y = 0 gets s = 0.4 and oy = 0.1, so it spans 0.1 to 0.9 of the
    // square.
    for (const Part& p : parts)
        sprite->shapes.push_back({p.kind, {ox + p.x0 * s, oy + p.y0 * s, (p.x1 - p.x0) * s, (p.y1 - p.y0) * s}, p.color});
}
