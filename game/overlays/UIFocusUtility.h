#pragma once
// The tutorial spotlight of the HUD: lifts one element onto a focus canvas above everything,
// optionally dims the screen behind it, rings it and points at it, and puts it back when the
// focus ends (UnFocus, a press on a focused button, or the element going inactive).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace oc {
class Button;
class Canvas;
class Image;
class Transform;
}

class UIFocusUtility : public oc::Component {
    OC_COMPONENT(UIFocusUtility)
public:
    oc::Ref<oc::Canvas> canvas;
    oc::Ref<oc::Button> background;
    oc::Ref<oc::Object> pointer;
    oc::Ref<oc::Image> ring;

    static void DeclareFields(oc::Fields<UIFocusUtility>& f);

    void Focus(oc::Transform& target, bool useRing, bool usePointer, bool useBG);
    // As above; pressing the button also ends the focus.
    void Focus(oc::Button& button, bool useRing, bool usePointer, bool useBG);
    void UnFocus();
    void SetRingColor(const oc::Color& color);
    void SetCanvasOrder(int order);
};
