#include "game/overlays/UIFocusUtility.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(UIFocusUtility)

void UIFocusUtility::DeclareFields(oc::Fields<UIFocusUtility>& f) {
    f.Add("canvas", &UIFocusUtility::canvas);
    f.Add("background", &UIFocusUtility::background);
    f.Add("pointer", &UIFocusUtility::pointer);
    f.Add("ring", &UIFocusUtility::ring);
}

void UIFocusUtility::Focus(oc::Transform&, bool, bool, bool) {}
void UIFocusUtility::Focus(oc::Button&, bool, bool, bool) {}
void UIFocusUtility::UnFocus() {}
void UIFocusUtility::SetRingColor(const oc::Color&) {}
void UIFocusUtility::SetCanvasOrder(int) {}
