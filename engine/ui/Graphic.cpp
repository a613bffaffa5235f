/*
 * Gives drawn elements a RectTransform, a colour faded by the canvas groups above them, and a hit
 * test on their rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace oc {

void Graphic::DeclareFields(Fields<Graphic>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnCreate() {
    if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* r = GetComponent<RectTransform>();
    // Added on demand, so the reference holds even if the one from OnCreate was removed.
    if (!r) r = object().AddComponent<RectTransform>();
    return *r;
}

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(true); }

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(object());
    return c;
}

bool Graphic::IsRaycastHit(const Vec2& screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    // Not rectTransform(), which would add a missing one during a hit test.
    // CanvasGroup::AllowsRaycasts is not consulted here.
    const RectTransform* r = GetComponent<RectTransform>();
    return r && r->ContainsScreenPoint(screenPoint);
}

}  // namespace oc
