/*
 * Asks for consent once and, with holdStartUp set, keeps the loading screen waiting for the
 * answer. OnCreate takes one of three courses: step aside when already answered, hold the
 * start-up, or let it run underneath. A click stores the answer and closes the canvas through
 * Show, which then releases the held loading screen.
 */
#include "game/services/PopupGDPR.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/LoadingStartManager.h"

OC_REGISTER_COMPONENT(PopupGDPR)

void PopupGDPR::DeclareFields(oc::Fields<PopupGDPR>& f) {
    f.AddBase<Marlin::UI::UICanvas>();
    f.Add("btnAgree", &PopupGDPR::btnAgree);
    f.Add("btnNoThanks", &PopupGDPR::btnNoThanks);
    f.Add("holdStartUp", &PopupGDPR::holdStartUp);
}

void PopupGDPR::OnCreate() {
    const oc::Ref<PopupGDPR> self(this);
    if (btnAgree) btnAgree->onClick.Subscribe([self] {
        if (self) self->OnClickAgree();
    });
    if (btnNoThanks) btnNoThanks->onClick.Subscribe([self] {
        if (self) self->OnClikNoAgree();
    });
    if (engine().prefs().HasKey(kPrefKey)) {
        // Already answered: out of the way, and the start-up is not touched.
        isShow = false;
        object().SetActive(false);
        return;
    }
    if (holdStartUp) {
        // Disabled before its first frame, the loading screen starts only when re-enabled.
        if (Marlin::LoadingStartManager* loading = Marlin::LoadingStartManager::Instance()) {
            loading->SetEnabled(false);
            // Remembered so that Show re-enables only a loading screen that this pop-up disabled.
            held_ = loading;
        }
    } else {
        // The menu comes up underneath; the question stays until it is answered.
        engine().world().DontDestroyOnLoad(&object());
    }
    isShow = false;
    UICanvas::Show(true, false);
}

void PopupGDPR::Show(bool isShown, bool isHideMain) {
    UICanvas::Show(isShown, isHideMain);
    // While the canvas is still up, the start-up stays held.
    if (isShow) return;
    if (held_) {
        held_->SetEnabled(true);
        held_ = nullptr;
    }
    if (Marlin::LoadingStartManager* loading = Marlin::LoadingStartManager::Instance()) loading->Init();
}

void PopupGDPR::Answer(int value) {
    // Stored before closing, so the start-up released by Show already finds the answer.
    engine().prefs().SetInt(kPrefKey, value);
    // Prevents a second click from overwriting the answer and continuing the start-up again.
    DisableBtn();
    Show(false, true);
}

void PopupGDPR::OnClickAgree() { Answer(kAgreed); }
void PopupGDPR::OnClikNoAgree() { Answer(kDeclined); }

void PopupGDPR::DisableBtn() {
    if (btnAgree) btnAgree->interactable = false;
    if (btnNoThanks) btnNoThanks->interactable = false;
}
