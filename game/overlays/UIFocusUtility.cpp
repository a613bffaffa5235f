/*
 * Focusing moves a HUD element out of its parent onto the focus canvas, and ending the focus puts
 * it back from a record taken before the move. Focus ends a running focus first, records and lifts
 * the element, sets up pointer, ring and backdrop, and starts a routine that watches it. A press,
 * the watch and hiding or destroying the component lead to UnFocus, which undoes these steps and
 * may also run when nothing is focused. While lastFocusElement holds a record, an element is in
 * focus.
 */
#include "game/overlays/UIFocusUtility.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

OC_REGISTER_COMPONENT(UIFocusUtility)

void UIFocusUtility::DeclareFields(oc::Fields<UIFocusUtility>& f) {
    // A missing pointer, ring or backdrop is skipped wherever it is used, but without the canvas
    // no focus starts.
    f.Add("canvas", &UIFocusUtility::canvas);
    f.Add("background", &UIFocusUtility::background);
    f.Add("pointer", &UIFocusUtility::pointer);
    f.Add("ring", &UIFocusUtility::ring);
}

// --- UIElementTransformData -------------------------------------------------------------------

UIFocusUtility::UIElementTransformData::UIElementTransformData(oc::Transform& element)
    : target(&element.object()),
      parent(element.parent() ? &element.parent()->object() : nullptr),
      siblingIndex(element.GetSiblingIndex()),
      localPosition(element.localPosition()),
      localRotation(element.localRotation()),
      localScale(element.localScale()) {
    if (const auto* rect = element.object().GetComponent<oc::RectTransform>()) {
        hasRect = true;
        anchorMin = rect->anchorMin;
        anchorMax = rect->anchorMax;
        sizeDelta = rect->sizeDelta;
    }
}

void UIFocusUtility::UIElementTransformData::Restore() const {
    oc::Object* t = target.get();
    if (!t) return;
    oc::Transform& tr = t->transform();
    if (oc::Object* p = parent.get()) {
        // Parent first: the sibling index counts among this parent's children, and the local pose
        // below is relative to it.
        tr.SetParent(&p->transform(), false);
        tr.SetSiblingIndex(siblingIndex);
    } else if (tr.parent()) {
        t->SetActive(false);
    }
    tr.SetLocalPosition(localPosition);
    tr.SetLocalRotation(localRotation);
    tr.SetLocalScale(localScale);
    if (auto* rect = hasRect ? t->GetComponent<oc::RectTransform>() : nullptr) {
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->sizeDelta = sizeDelta;
    }
}

// --- lifecycle --------------------------------------------------------------------------------

void UIFocusUtility::OnCreate() { HideDecorations(); }

void UIFocusUtility::OnStart() {
    // A focus begun between creation and start keeps its decorations.
    if (!isFocused()) HideDecorations();
}

void UIFocusUtility::OnDisable() { UnFocus(); }

void UIFocusUtility::OnDestroy() { UnFocus(); }

// --- focus ------------------------------------------------------------------------------------

void UIFocusUtility::Focus(oc::Transform& target, bool useRing, bool usePointer, bool useBG) {
    UnFocus();
    oc::Canvas* focusCanvas = canvas.get();
    if (!focusCanvas) return;
    // The focus canvas must not end up inside what it lifts.
    if (focusCanvas->transform().IsChildOf(target)) return;
    // Recorded before the parent and anchors change below, as Restore needs the old values.
    lastFocusElement.emplace(target);

    // Lift it while its canvas root stands where the focus utility stands, so that it keeps
    // its place on screen even when the two canvases are placed differently.
    oc::Transform* root = nullptr;
    if (auto* rect = target.object().GetComponent<oc::RectTransform>())
        if (oc::CanvasScaler* scaler = rect->canvasScalerRoot()) root = &scaler->transform();
    oc::Transform& canvasTr = focusCanvas->transform();
    // Stretching anchors would size it by the focus canvas instead of its own parent: it
    // keeps the size it has now, so it neither grows over other controls nor shrinks.
    auto* rect = target.object().GetComponent<oc::RectTransform>();
    const oc::Vec2 size = rect ? rect->size() : oc::Vec2{0, 0};
    if (root) {
        const oc::Vec3 rootPos = root->position();
        const oc::Quat rootRot = root->rotation();
        root->SetPositionAndRotation(transform().position(), transform().rotation());
        target.SetParent(&canvasTr, true);
        // The root was moved only for the reparenting; it carries the rest of its canvas and must
        // return to its own place.
        root->SetPositionAndRotation(rootPos, rootRot);
    } else {
        target.SetParent(&canvasTr, true);
    }
    if (rect) {
        // With both anchors at one point the parent's size no longer counts, so sizeDelta is the
        // whole size: a 180 by 60 element gets 180 by 60.
        rect->anchorMin = rect->anchorMax = oc::Vec2{0.5f, 0.5f};
        rect->sizeDelta = size;
    }

    target.SetAsLastSibling();
    if (oc::Object* p = pointer.get()) {
        p->transform().SetPosition(target.position());
        // Moved to the end after the target, so that a pointer on the same canvas is drawn over
        // it.
        p->transform().SetAsLastSibling();
        p->SetActive(usePointer);
    }
    if (oc::Image* r = ring.get()) {
        // As a child of the target the ring follows it; UnFocus has to take it back before the
        // element leaves.
        r->transform().SetParent(&target, false);
        r->object().SetActive(useRing);
    }
    if (oc::Button* bg = background.get()) {
        bg->object().SetActive(useBG);
        // A tap on the backdrop ends the focus: it must never swallow the screen.
        bg->onClick.Unsubscribe(this, &UIFocusUtility::UnFocus);
        if (useBG) bg->onClick.Subscribe(this, &UIFocusUtility::UnFocus);
    }
    StartCheckTargetValidity(target);
}

void UIFocusUtility::Focus(oc::Button& button, bool useRing, bool usePointer, bool useBG) {
    Focus(button.transform(), useRing, usePointer, useBG);
    // The other overload gives up without a canvas or when the canvas lies inside the target, and
    // then there is no focus for a press to end.
    if (!lastFocusElement) return;
    // Set only now, since the call above runs UnFocus, which clears it.
    lastFocusButton = &button;
    button.onClick.Subscribe(this, &UIFocusUtility::UnFocus);
}

void UIFocusUtility::UnFocus() {
    if (IsRoutineRunning(checkTargetRoutine)) StopRoutine(checkTargetRoutine);
    checkTargetRoutine = {};
    // The ring goes back to the canvas first, or it would leave with the element and be destroyed
    // with it.
    if (oc::Image* r = ring.get())
        if (oc::Canvas* c = canvas.get()) r->transform().SetParent(&c->transform(), false);
    HideDecorations();
    if (lastFocusElement) {
        // Cleared first: restoring may deactivate the element, which must not re-enter here.
        const UIElementTransformData element = *lastFocusElement;
        lastFocusElement.reset();
        element.Restore();
    }
    if (oc::Button* b = lastFocusButton.get()) b->onClick.Unsubscribe(this, &UIFocusUtility::UnFocus);
    lastFocusButton = nullptr;
    if (oc::Button* bg = background.get()) bg->onClick.Unsubscribe(this, &UIFocusUtility::UnFocus);
}

void UIFocusUtility::HideDecorations() {
    if (oc::Object* p = pointer.get()) p->SetActive(false);
    if (oc::Image* r = ring.get()) r->object().SetActive(false);
    if (oc::Button* bg = background.get()) bg->object().SetActive(false);
}

// UnFocus resets neither the ring colour nor the canvas order, so both last until they are set
// again.
void UIFocusUtility::SetRingColor(const oc::Color& color) {
    if (oc::Image* r = ring.get()) r->color = color;
}

void UIFocusUtility::SetCanvasOrder(int order) {
    if (oc::Canvas* c = canvas.get()) c->sortingOrder = order;
}

// --- the watch --------------------------------------------------------------------------------

void UIFocusUtility::StartCheckTargetValidity(oc::Transform& target) {
    if (IsRoutineRunning(checkTargetRoutine)) StopRoutine(checkTargetRoutine);
    checkTargetRoutine = StartRoutine(CheckTargetValidity(&target.object()));
}

// Held as a Ref, so that a target destroyed during a wait reads null instead of dangling.
oc::Routine UIFocusUtility::CheckTargetValidity(oc::Ref<oc::Object> target) {
    // Checked at the end of each frame, before deferred destruction: an element on its way
    // out still gives back the ring it carries.
    for (;;) {
        co_await oc::EndOfFrame();
        oc::Object* t = target.get();
        if (!t || !t->activeInHierarchy() || t->isDestroying()) break;
    }
    // Cleared first, so that UnFocus does not stop the routine it is being called from.
    checkTargetRoutine = {};
    UnFocus();
}

// False means the focus could not start; even then an earlier focus has ended, and ring colour and
// canvas order have changed.
bool UIFocusUtility::Highlight(oc::Button& target, int canvasOrder, bool useRing, bool usePointer, bool useBG) {
    SetRingColor(oc::Color{1, 1, 1, 1});
    SetCanvasOrder(canvasOrder);
    Focus(target, useRing, usePointer, useBG);
    return isFocused();
}

void UIFocusUtility::EndHighlight() {
    if (isFocused()) UnFocus();
}

const oc::Object* UIFocusUtility::HighlightedTarget() const {
    return lastFocusElement ? lastFocusElement->target.get() : nullptr;
}
