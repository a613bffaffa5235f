#pragma once
// A sprite: a rectangle of a texture (pixels, origin bottom-left) with a pivot, for UI images.
// A sprite the program draws (a character's picture) has no texture but flat shapes instead,
// or a glyph of the window's icon font (an icon on a button).

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace oc {

// One flat part of a drawn sprite: a rectangle or an ellipse in the sprite's normalised space
// (0..1 across and up from the bottom-left), in one colour.
struct SpriteShape {
    enum class Kind { Rectangle = 0, Ellipse = 1 };
    Kind kind = Kind::Rectangle;
    Vec4 rect{0, 0, 1, 1};  // x, y, width, height, normalised
    Color color{1, 1, 1, 1};
    static void DeclareFields(Fields<SpriteShape>& f) {
        f.Add("kind", &SpriteShape::kind);
        f.Add("rect", &SpriteShape::rect);
        f.Add("color", &SpriteShape::color);
    }
};

class Sprite : public DataAsset {
    OC_ASSET(Sprite)
public:
    Texture* texture = nullptr;
    Vec4 rect{0, 0, 0, 0};       // x, y, width, height in pixels; zero size: the whole texture
    Vec2 pivot{0.5f, 0.5f};      // normalised inside the rectangle
    Vec4 border{0, 0, 0, 0};     // left, bottom, right, top in pixels: the nine-slice margins
    float pixelsPerUnit = 100;
    std::vector<SpriteShape> shapes;  // drawn back to front, tinted by the image's colour
    std::string glyph;                // hex code point in the icon font ("e5d8"), over the shapes
    static void DeclareFields(Fields<Sprite>& f) {
        f.Add("texture", &Sprite::texture);
        f.Add("rect", &Sprite::rect);
        f.Add("pivot", &Sprite::pivot);
        f.Add("border", &Sprite::border);
        f.Add("pixelsPerUnit", &Sprite::pixelsPerUnit);
        f.Add("shapes", &Sprite::shapes);
        f.Add("glyph", &Sprite::glyph);
    }
};

}  // namespace oc
