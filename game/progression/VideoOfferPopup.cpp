/*
 * Drives a video offer from showing to its answer: ShowThrottled pauses the stage, and Accept or
 * Decline hides the pop-up and resumes it. Subclasses supply the placement and the payment.
 */
#include "game/progression/VideoOfferPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/progression/StageAccess.h"
#include "game/services/MarlinAdManager.h"

void VideoOfferPopup::DeclareFields(oc::Fields<VideoOfferPopup>& f) {
    f.Add("acceptBtn", &VideoOfferPopup::acceptBtn);
    f.Add("declineBtn", &VideoOfferPopup::declineBtn);
}

void VideoOfferPopup::OnCreate() {
    const oc::Ref<VideoOfferPopup> self(this);
    if (acceptBtn) acceptBtn->onClick.Subscribe([self] {
        if (self) self->Accept();
    });
    if (declineBtn) declineBtn->onClick.Subscribe([self] {
        if (self) self->Decline();
    });
    // ShowThrottled sets showing_ before it activates the object, so if OnCreate first runs
    // through that activation the pop-up stays visible.
    if (!showing_) object().SetActive(false);
}

bool VideoOfferPopup::ShowThrottled(float interval) {
    const float now = static_cast<float>(engine().time().time());
    if (now - lastShown < interval) return false;
    lastShown = now;
    showing_ = true;
    object().SetActive(true);
    stage_access::Pause();
    return true;
}

void VideoOfferPopup::Hide() {
    showing_ = false;
    object().SetActive(false);
}

void VideoOfferPopup::Decline() {
    Hide();
    stage_access::Resume();
    OnDeclined();
}

void VideoOfferPopup::Accept() {
    // The handle lets the answer arrive after the pop-up is gone; a result of 0 pays nothing.
    // Hiding and resuming do not depend on that result.
    Marlin::MarlinAdManager::ShowAdsReward(
        [self = oc::Ref<VideoOfferPopup>(this)](int r) {
            if (self && r != 0) self->OnPaid();
        },
        Placement(), true);
    Hide();
    stage_access::Resume();
}
