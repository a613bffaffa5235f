#pragma once
// The tutorial spotlight of the HUD: lifts one element onto a focus canvas above everything,
// optionally dims the screen behind it, rings it and points at it, and puts it back when the
// focus ends (UnFocus, a press on a focused button or on the backdrop, the element going
// inactive, or the spotlight itself being hidden with the HUD). Only one element is ever in focus.
//
// Callers set the ring colour and the canvas order first, then focus:
//   focus->SetRingColor(oc::Color{1, 1, 1, 1});
//   focus->SetCanvasOrder(1);
//   focus->Focus(*climbButton, true, true, true);

#include <optional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/core/IFocusHighlight.h"

namespace oc {
class Button;
class Canvas;
class Image;
class Transform;
}

class UIFocusUtility : public oc::Component, public IFocusHighlight {
    OC_COMPONENT(UIFocusUtility)
public:
    // Where a focused element came from, so that it can go back exactly there.
    struct UIElementTransformData {
        oc::Ref<oc::Object> target;
        oc::Ref<oc::Object> parent;
        int siblingIndex = 0;
        oc::Vec3 localPosition{0, 0, 0};
        oc::Quat localRotation{1, 0, 0, 0};
        oc::Vec3 localScale{1, 1, 1};
        // The rectangle's anchoring, which decides its size inside the parent.
        bool hasRect = false;
        oc::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, sizeDelta{0, 0};

        explicit UIElementTransformData(oc::Transform& element);
        // Back under parent at siblingIndex with the local pose it had. An element whose
        // parent is gone is hidden instead (it would otherwise stay drawn above everything).
        void Restore() const;
    };

    oc::Ref<oc::Canvas> canvas;      // the focus canvas, drawn above the HUD
    oc::Ref<oc::Button> background;  // full-screen dimming backdrop
    oc::Ref<oc::Object> pointer;     // a pointing hand
    oc::Ref<oc::Image> ring;         // a highlight ring
    oc::Ref<oc::Button> lastFocusButton;
    std::optional<UIElementTransformData> lastFocusElement;
    oc::RoutineHandle checkTargetRoutine;

    static void DeclareFields(oc::Fields<UIFocusUtility>& f);

    void OnCreate() override;
    void OnStart() override;
    // Hiding the spotlight (with the HUD) ends the focus: its watch cannot run while hidden.
    void OnDisable() override;
    void OnDestroy() override;

    // Lifts target (a HUD element) onto the focus canvas keeping its place on screen.
    void Focus(oc::Transform& target, bool useRing, bool usePointer, bool useBG);
    // As above; pressing the button does its own action and also ends the focus.
    void Focus(oc::Button& button, bool useRing, bool usePointer, bool useBG);
    void UnFocus();
    void SetRingColor(const oc::Color& color);
    void SetCanvasOrder(int order);

    // Restarts the watch that ends the focus once target is no longer active in the scene.
    void StartCheckTargetValidity(oc::Transform& target);
    oc::Routine CheckTargetValidity(oc::Ref<oc::Object> target);

    // Something is in focus now.
    bool isFocused() const { return lastFocusElement.has_value(); }

    // IFocusHighlight: the screens owner's spotlight.
    bool Highlight(oc::Button& target, int canvasOrder, bool useRing, bool usePointer, bool useBG) override;
    void EndHighlight() override;
    bool IsHighlighting() const override { return isFocused(); }
    const oc::Object* HighlightedTarget() const override;

private:
    void HideDecorations();
};
