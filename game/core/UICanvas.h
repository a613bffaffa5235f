#pragma once
// A pop-up canvas that shows and hides itself, brings itself to the front of its siblings
// when shown, and runs one queued callback each time it opens or closes. Pop-ups derive
// from it and override Show / OnBackPressed.

#include <functional>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class RectTransform;
}

namespace Marlin::UI {

class UICanvas : public oc::Component {
    OC_COMPONENT(UICanvas)
public:
    using Action = std::function<void()>;

    // Destroyed instead of deactivated when closed (only when isDisableWhenClosed is off).
    bool isDestroyWhenClosed = false;
    bool isDisableWhenClosed = true;
    // Shown means in front of its siblings.
    bool isAutoSetSortingLayer = true;
    bool isShow = false;

    static void DeclareFields(oc::Fields<UICanvas>& f);

    // isHideMain is kept for overrides; the base ignores it. Asking for the state it is
    // already in only brings a shown canvas to the front.
    virtual void Show(bool isShown, bool isHideMain);
    virtual void OnBackPressed() { Show(false, true); }

    // Queue a callback for the next open / close; callbacks run last queued first, one per
    // open or close. Empty callbacks are ignored.
    void SetActionOpen(Action action);
    void SetActionClose(Action action);
    bool IsShow() const { return isShow; }

    // This canvas's rectangle (null when it has none).
    oc::RectTransform* rectTransform();

private:
    static void RunOne(std::vector<Action>& stack);
    void BringToFront();

    std::vector<Action> openActions_;
    std::vector<Action> closeActions_;
    oc::Ref<oc::RectTransform> rect_;
};

}  // namespace Marlin::UI
