#pragma once
// Sprite: a picture for images, a rectangle of a texture. A data asset:
//   {"type": "Sprite", "name": "IconJump", "texture": "ui/hud.png", "rect": [0, 0, 128, 128],
//    "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]}
// rect and border are texture pixels (x, y, width, height; left, bottom, right, top).

#include <string>

#include "engine/assets/TypeRegistry.h"

namespace oc {

class Sprite : public DataAsset {
    OC_ASSET(Sprite)
public:
    std::string texture;
    Vec4 rect{0, 0, 0, 0};
    Vec4 border{0, 0, 0, 0};
    Vec2 pivot{0.5f, 0.5f};

    static void DeclareFields(Fields<Sprite>& f);
};

}  // namespace oc
