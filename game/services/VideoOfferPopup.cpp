/*
 * Shared behaviour of pop-ups that offer something for a video. ShowThrottled opens the pop-up if
 * enough time has passed and the screen is free; the buttons then lead to Decline, which hides it
 * and calls OnDeclined, or to Accept, which requests the video and hides it, leaving OnPaid to the
 * video's callback.
 */
#include "game/services/VideoOfferPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/ScreenManager.h"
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
    if (!showing_) object().SetActive(false);
}

bool VideoOfferPopup::ShowThrottled(float interval) {
    const float now = static_cast<float>(engine().time().time());
    // With lastShown 100 and interval 60, a call at 159 is refused and one at 160 goes on.
    if (now - lastShown < interval) return false;
    // Never over another screen, a spotlight or a fallen player: dropped, and offered again
    // by its own rule (the next time it is due and its interval allows).
    ScreenManager* screens = ScreenManager::Instance();
    // A pop-up already showing skips the test, as its own screen is open. A refusal leaves
    // lastShown alone, so the interval does not restart.
    if (!showing_ && !screens->IsFree()) return false;
    lastShown = now;
    showing_ = true;
    object().SetActive(true);
    ScreenManager::Screen screen{typeName(), &object(), true, screens->AnswerList()};
    screen.answers.push_back({"decline", declineBtn});
    screen.answers.push_back({"accept", acceptBtn});
    screens->Open(std::move(screen));
    return true;
}

void VideoOfferPopup::Hide() {
    showing_ = false;
    object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(typeName());
}

void VideoOfferPopup::Decline() {
    Hide();
    OnDeclined();
}

void VideoOfferPopup::Accept() {
    Marlin::MarlinAdManager::ShowAdsReward(
        [self = oc::Ref<VideoOfferPopup>(this)](int r) {
            if (self && r != 0) self->OnPaid();
        },
        Placement(), true);
    Hide();
}
