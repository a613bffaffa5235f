/*
 * Shows a text overlay and arms one named delayed call to hide it; Show restarts that call and
 * Hide cancels it.
 */
#include "game/services/WaitingCanvas.h"

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

OC_REGISTER_COMPONENT(WaitingCanvas)

void WaitingCanvas::DeclareFields(oc::Fields<WaitingCanvas>& f) {
    f.Add("isShow", &WaitingCanvas::isShow);
    f.Add("text", &WaitingCanvas::text);
}

void WaitingCanvas::OnAwake() {
    if (!isDestroy) Init();
}

void WaitingCanvas::Init() {
    if (!isShow) Hide();
}

void WaitingCanvas::Show(const std::string& txt, std::function<void()> timeoutAction, double timeout) {
    if (text) text->SetText(txt);
    isShow = true;
    object().SetActive(true);
    // Cancelled first, so an earlier time-out can neither close the new message nor run its old
    // action.
    CancelCall(kTimeout);
    CallLater(
        kTimeout, timeout,
        [this, timeoutAction = std::move(timeoutAction)] {
            // Hiding comes first, so the action may call Show again and keep its message.
            Hide();
            if (timeoutAction) timeoutAction();
        },
        true);
}

void WaitingCanvas::Hide() {
    CancelCall(kTimeout);
    isShow = false;
    if (!object().isDestroying()) object().SetActive(false);
}

bool WaitingCanvas::IsTimeoutRunning() const { return IsCallPending(kTimeout); }
