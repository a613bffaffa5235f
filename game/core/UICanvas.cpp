/*
 * Keeps a pop-up's state in isShow and acts only when it changes, apart from raising a canvas that
 * is already shown. Opening activates the object and then runs an open callback; closing runs a
 * close callback first, while the object still exists, and then deactivates or destroys it.
 */
#include "game/core/UICanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

OC_REGISTER_COMPONENT(Marlin::UI::UICanvas)

namespace Marlin::UI {

void UICanvas::DeclareFields(oc::Fields<UICanvas>& f) {
    f.Add("isDestroyWhenClosed", &UICanvas::isDestroyWhenClosed);
    f.Add("isDisableWhenClosed", &UICanvas::isDisableWhenClosed);
    f.Add("isAutoSetSortingLayer", &UICanvas::isAutoSetSortingLayer);
    f.Add("isShow", &UICanvas::isShow);
}

void UICanvas::Show(bool isShown, bool /*isHideMain*/) {
    if (isShown == isShow) {
        if (isShow && isAutoSetSortingLayer) BringToFront();
        return;
    }
    // Set before the callbacks run, so one that calls Show again sees the new state.
    isShow = isShown;
    if (isShown) {
        if (isAutoSetSortingLayer) BringToFront();
        object().SetActive(true);
        RunOne(openActions_);
        return;
    }
    RunOne(closeActions_);
    if (!isDisableWhenClosed && isDestroyWhenClosed) engine().world().Destroy(&object());
    else object().SetActive(false);
}

void UICanvas::SetActionOpen(Action action) {
    if (action) openActions_.push_back(std::move(action));
}

void UICanvas::SetActionClose(Action action) {
    if (action) closeActions_.push_back(std::move(action));
}

oc::RectTransform* UICanvas::rectTransform() {
    if (!rect_) rect_ = GetComponent<oc::RectTransform>();
    return rect_;
}

// With A and then B queued, the first call runs B, the second A and a third nothing.
void UICanvas::RunOne(std::vector<Action>& stack) {
    if (stack.empty()) return;
    // Popped before it runs: the callback may queue the next one.
    Action action = std::move(stack.back());
    stack.pop_back();
    action();
}

void UICanvas::BringToFront() { transform().SetAsLastSibling(); }

}  // namespace Marlin::UI
