#pragma once
// A weapon skin's picture for the skin window and the trial offer, drawn by the program from the
// skin's texture: a gun's side view (barrel, body, grip) in the texture's colour with its
// stripes, over a dark backdrop.

namespace oc {
class Sprite;
class Texture;
}  // namespace oc

class WeaponSkinSwatch {
public:
    // Stripes drawn at most, however many the texture has per metre.
    static constexpr int kMaxStripes = 12;
    // Draws into the sprite's shapes, replacing them; without a texture, a grey gun.
    static void Draw(const oc::Texture* texture, oc::Sprite& into);
};
