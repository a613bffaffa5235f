#pragma once
// Graphic: the base of what a canvas draws (images, labels). A graphic is hit by a screen
// point when it is a raycast target, enabled, its object active, and the point lies inside
// its rectangle.
//
// Content fields: "color" (#RRGGBB[AA], white), "raycastTarget" (true).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    static void DeclareFields(Fields<Graphic>& f);
    void OnCreate() override;

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // The colour with the canvas groups' opacity applied to alpha.
    Color EffectiveColor() const;
    // Whether a hit test at screenPoint stops at this graphic (ignores what covers it).
    bool IsRaycastHit(const Vec2& screenPoint) const;
};

}  // namespace oc
