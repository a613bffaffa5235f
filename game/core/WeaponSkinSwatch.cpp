#include "game/core/WeaponSkinSwatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

void WeaponSkinSwatch::Draw(const oc::Texture* texture, oc::Sprite& into) {
    using Kind = oc::SpriteShape::Kind;
    const oc::Color paint = texture ? texture->color : oc::Color{0.5f, 0.5f, 0.5f, 1};
    into.shapes.clear();
    into.shapes.push_back({Kind::Rectangle, {0, 0, 1, 1}, {0.12f, 0.13f, 0.16f, 1}});
    // The gun: a long body with a barrel in front and a grip below, facing right.
    const oc::Vec4 body{0.12f, 0.45f, 0.62f, 0.2f};
    into.shapes.push_back({Kind::Rectangle, body, paint});
    into.shapes.push_back({Kind::Rectangle, {0.74f, 0.5f, 0.16f, 0.1f}, paint});
    into.shapes.push_back({Kind::Rectangle, {0.2f, 0.22f, 0.12f, 0.25f}, paint});
    if (!texture || texture->stripes <= 0) return;
    // Stripes across the body, as many as the texture has over a metre of gun, kept readable.
    const int n = std::clamp(static_cast<int>(std::lround(texture->stripes)), 1, kMaxStripes);
    const float step = body.z / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        into.shapes.push_back({Kind::Rectangle, {body.x + step * (static_cast<float>(i) + 0.25f), body.y, step * 0.5f, body.w},
                               texture->stripeColor});
}
