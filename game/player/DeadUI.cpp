/*
 * Follows the player's health, warns when it is low, and at zero saves the game and opens a revive
 * window with a timed offer. OnStart connects buttons and sound setting at once, but the health
 * subscription waits for TakePlayer at the end of the frame. From then on OnChangeHealth drives
 * everything. The window is left through SendReward (paid revive) or OnCancelBtnClick (giving up),
 * and both finish in HideReviveWindow, which also ends the countdown held in reviveTween.
 */
#include "game/player/DeadUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/services/AdsUIControl.h"
#include "game/services/VideoOfferPopup.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/HealthComponent.h"

OC_REGISTER_COMPONENT(DeadUI)

void DeadUI::DeclareFields(oc::Fields<DeadUI>& f) {
    f.Add("lowHPAudio", &DeadUI::lowHPAudio);
    f.Add("lowHealthBackground", &DeadUI::lowHealthBackground);
    f.Add("reviveWindow", &DeadUI::reviveWindow);
    f.Add("reviveBtn", &DeadUI::reviveBtn);
    f.Add("reviveImage", &DeadUI::reviveImage);
    f.Add("cancelBtn", &DeadUI::cancelBtn);
}

void DeadUI::OnStart() {
    StartRoutine(TakePlayer());
    if (oc::Button* b = reviveBtn.get()) b->onClick.Subscribe(this, &DeadUI::OnReviveBtnClick);
    if (oc::Button* b = cancelBtn.get()) b->onClick.Subscribe(this, &DeadUI::OnCancelBtnClick);
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->NewPrefValue.Subscribe(this, &DeadUI::OnPrefChange);
        // Start as the setting stands, not only from its next change.
        OnPrefChange("SFX", engine().prefs().GetInt("SFX", 1));
    }
}

void DeadUI::OnDestroy() {
    reviveTween.Kill();
    if (oc::HealthComponent* h = health.get()) h->onChangeHealth.Unsubscribe(this, &DeadUI::OnChangeHealth);
    // Asks HaveInstance first, so that teardown only touches a profile that still exists.
    if (oc::TemplateSingleton<ExtraDataManager>::HaveInstance())
        ExtraDataManager::Instance()->NewPrefValue.Unsubscribe(this, &DeadUI::OnPrefChange);
}

oc::Routine DeadUI::TakePlayer() {
    // Gives the other components this frame to register the player with the stage. If there is
    // none by then, the routine ends without a retry and health changes are not followed.
    co_await oc::EndOfFrame();
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* p = stage ? stage->player.get() : nullptr;
    if (!p) co_return;
    player = p;
    health = p->PlayerObject().GetComponent<oc::HealthComponent>();
    if (oc::HealthComponent* h = health.get()) h->onChangeHealth.Subscribe(this, &DeadUI::OnChangeHealth);
}

void DeadUI::OnPrefChange(const std::string& name, int value) {
    if (name != "SFX") return;
    // Muting leaves playback running, so turning the setting back on lets a sound still in
    // progress be heard.
    if (oc::AudioSource* a = lowHPAudio.get()) a->mute = value == 0;
}

void DeadUI::OnChangeHealth(float value) {
    const float maxHealth = health ? health->maxHealth : 100.0f;
    // The limit itself counts as healthy. Zero health also takes this branch: the background and
    // sound come on, but the heal offer is held back for the living.
    if (value < kLowHealthFraction * maxHealth) {
        if (value > 0) ShowHealNotification(true);
        if (oc::Object* o = lowHealthBackground.get()) o->SetActive(true);
        if (oc::AudioSource* a = lowHPAudio.get()) {
            // Stop before Play restarts the clip from its beginning on each change that leaves
            // health under the limit, even a small heal.
            a->Stop();
            a->Play();
        }
    } else if (oc::Object* o = lowHealthBackground.get()) {
        o->SetActive(false);
    }
    if (value <= 0) {
        // Raised before SaveGame, so whatever listeners change in the profile is part of the save.
        if (ExtraStageManager::HaveInstance())
            if (oc::Event<>& fell = ExtraStageManager::Instance()->playerFell; !fell.empty()) fell.Raise();
        if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
        ShowReviveWindow();
        ShowHealNotification(false);
    }
}

namespace {
// The stage's hook, when there is a stage and the screen set it.
void RunStageHook(std::function<void()> ExtraStageManager::*hook) {
    // Calling an empty std::function throws, so a hook that was not set is skipped.
    if (!ExtraStageManager::HaveInstance()) return;
    if (const auto& f = ExtraStageManager::Instance()->*hook) f();
}
}  // namespace

void DeadUI::ShowReviveWindow() {
    // A callback set on this component takes precedence; the stage's hook is only the fallback.
    if (closeShop) closeShop();
    else RunStageHook(&ExtraStageManager::closeShop);
    if (closeQuestUI) closeQuestUI();
    else RunStageHook(&ExtraStageManager::closeQuestScreens);
    Marlin::MarlinAdManager::ShowInterstitial(kRespawnInterstitial);
    if (oc::Object* w = reviveWindow.get()) {
        w->SetActive(true);
        // Play goes on behind it (the ring runs on real time); giving up is always possible.
        ScreenManager* screens = ScreenManager::Instance();
        screens->Open({kScreenName, w, false, screens->AnswerList({{"giveUp", cancelBtn}, {"revive", reviveBtn}})});
    }
    // A countdown left from an earlier fall would otherwise complete during this one and hide the
    // new offer early.
    reviveTween.Kill();
    // The offer is the revive button's parent, so its contents vanish together when time runs out.
    // It is switched on again here because an earlier countdown may have hidden it.
    oc::Object* offer = reviveBtn && reviveBtn->transform().parent() ? &reviveBtn->transform().parent()->object() : nullptr;
    if (offer) offer->SetActive(true);
    if (oc::Image* ring = reviveImage.get()) {
        // The ring runs from 1 to 0 over kReviveOfferSeconds, so halfway through the time it
        // stands at 0.5. Without a ring image there is no countdown and the offer stays up as long
        // as the window does.
        ring->SetFillAmount(1);
        oc::Ref<oc::Object> offerRef(offer);
        // A countdown: linear, and on real time so that a paused stage does not hold it.
        reviveTween = oc::Tweens::Fill(*ring, 0, kReviveOfferSeconds)
                          .SetEase(oc::Ease::Linear)
                          .SetRealTime()
                          .OnComplete([offerRef] {
                              if (oc::Object* o = offerRef.get()) o->SetActive(false);
                          });
    }
}

bool DeadUI::isOfferShowing() const {
    // Tests the whole hierarchy: once the window is hidden this is false, even if the offer's own
    // flag is still on.
    return reviveBtn && reviveBtn->transform().parent() && reviveBtn->transform().parent()->object().activeInHierarchy();
}

void DeadUI::OnReviveBtnClick() {
    oc::Ref<DeadUI> self(this);
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int reward) {
            if (DeadUI* ui = self.get()) ui->SendReward(reward);
        },
        kRevivePlacement, true);
}

void DeadUI::SendReward(int reward) {
    if (reward != 1) return;
    // A reward that comes after the player gave up must not revive a second time.
    if (reviveWindow && !reviveWindow->activeSelf()) return;
    // True is the paid revive, false the one after giving up.
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->RevivePlayer(true);
    HideReviveWindow();
}

void DeadUI::OnCancelBtnClick() {
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->RevivePlayer(false);
    HideReviveWindow();
    // Comes after the window is hidden, so the reminder does not appear behind it.
    if (remindQuestAvailability) remindQuestAvailability();
    else RunStageHook(&ExtraStageManager::remindQuests);
}

void DeadUI::HideReviveWindow() {
    reviveTween.Kill();
    // SendReward reads this inactive state to reject a late reward, so both ways out must pass
    // through here.
    if (oc::Object* w = reviveWindow.get()) w->SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

void DeadUI::ShowHealNotification(bool show) {
    AdsUIControl* ads = AdsUIControl::Instance();
    oc::Object* n = ads ? ads->healNotificationUI.get() : nullptr;
    if (!n) return;
    // The offer pauses the stage while it shows: hide it the way its decline does.
    if (auto* heal = n->GetComponent<VideoOfferPopup>()) {
        // Death calls this whether or not an offer is up, so Decline runs only for one that is
        // showing.
        if (show) heal->Show();
        else if (heal->IsShowing()) heal->Decline();
        return;
    }
    n->SetActive(show);
}
