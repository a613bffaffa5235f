#pragma once
// Image: a sprite (or a plain colour without one) filling its rectangle. A filled image
// shows the fraction fillAmount of itself, along fillMethod from fillOrigin.
//
// Content fields: "sprite" (a Sprite asset's name), "color", "raycastTarget", "imageType"
// (0 simple, 1 sliced, 2 tiled, 3 filled), "fillMethod" (0 horizontal, 1 vertical,
// 2 radial 90, 3 radial 180, 4 radial 360), "fillOrigin" (int), "fillClockwise" (true),
// "fillAmount" (0..1, 1), "preserveAspect" (false).

#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"

namespace oc {

class Image : public Graphic {
    OC_COMPONENT(Image)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void DeclareFields(Fields<Image>& f);

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace oc
