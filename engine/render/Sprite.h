#pragma once
// A sprite: a rectangle of a texture (pixels, origin bottom-left) with a pivot, for UI images.

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace oc {

class Sprite : public DataAsset {
    OC_ASSET(Sprite)
public:
    Texture* texture = nullptr;
    Vec4 rect{0, 0, 0, 0};       // x, y, width, height in pixels; zero size: the whole texture
    Vec2 pivot{0.5f, 0.5f};      // normalised inside the rectangle
    float pixelsPerUnit = 100;
    static void DeclareFields(Fields<Sprite>& f) {
        f.Add("texture", &Sprite::texture);
        f.Add("rect", &Sprite::rect);
        f.Add("pivot", &Sprite::pivot);
        f.Add("pixelsPerUnit", &Sprite::pixelsPerUnit);
    }
};

}  // namespace oc
