#include "game/services/AdsUIControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/services/AdsBreakUI.h"
#include "game/services/InterReward.h"
#include "game/services/InterUI.h"
#include "game/services/KestrelRemoteConfig.h"
#include "game/services/PopupRateGame.h"
#include "game/services/RemoteKeys.h"

OC_REGISTER_COMPONENT(AdsUIControl)

void AdsUIControl::DeclareFields(oc::Fields<AdsUIControl>& f) {
    f.Add("interTime", &AdsUIControl::interTime);
    f.Add("interShowed", &AdsUIControl::interShowed);
    f.Add("interUI", &AdsUIControl::interUI);
    f.Add("adsBreakUI", &AdsUIControl::adsBreakUI);
    f.Add("moneyReward", &AdsUIControl::moneyReward);
    f.Add("gemReward", &AdsUIControl::gemReward);
    f.Add("missionResetUI", &AdsUIControl::missionResetUI);
    f.Add("refillAmmoUI", &AdsUIControl::refillAmmoUI);
    f.Add("healNotificationUI", &AdsUIControl::healNotificationUI);
    f.Add("arrestNotification", &AdsUIControl::arrestNotification);
    f.Add("addTimeNotification", &AdsUIControl::addTimeNotification);
    f.Add("unlockSkillNotification", &AdsUIControl::unlockSkillNotification);
}

AdsUIControl* AdsUIControl::Instance() {
    return static_cast<AdsUIControl*>(oc::Engine::Current().singletonSlot<AdsUIControl>().instance.get());
}

void AdsUIControl::OnCreate() { engine().singletonSlot<AdsUIControl>().instance = this; }

void AdsUIControl::OnDestroy() {
    auto& slot = engine().singletonSlot<AdsUIControl>();
    // Cleared only while the slot still points here, so that a newer instance which has already
    // registered keeps its place.
    if (slot.instance.get() == this) slot.instance = nullptr;
}

namespace {
// A countdown that starts below 0 never reaches the due 0 and would stop the pacing for the
// whole stage, and one near 0 opens an opportunity every frame: a remote value outside the
// key's range answers the default.
float RemoteSeconds(std::string_view key, float defaultValue, RemoteKeys::Range range) {
    const float v = KestrelRemoteConfig::GetFloatConfig(key, defaultValue);
    if (v >= range.min && v <= range.max) return v;
    oc::Log::Warning("remote setting \"{}\" is {}, outside {} to {} seconds; the pacing uses {}", key, v, range.min,
                     range.max, defaultValue);
    return defaultValue;
}
}  // namespace

void AdsUIControl::OnStart() {
    interTime = RemoteSeconds(RemoteKeys::kTimeShowAdsInterInGame, RemoteKeys::kTimeShowAdsInterInGameDefault,
                              RemoteKeys::kTimeShowAdsInterInGameRange);
    currentInterTime = kStartInterTime;
    if (!engine().prefs().HasKey(kTutorialShownKey)) {
        skipAds = true;
        currentInterTime = RemoteSeconds(RemoteKeys::kTimeFirstShowInter, RemoteKeys::kTimeFirstShowInterDefault,
                                         RemoteKeys::kTimeFirstShowInterRange);
    }
}

void AdsUIControl::OnUpdate() {
    if (!ExtraStageManager::HaveInstance()) return;
    // The exact comparison works because of the clamp below: with 0.010 s left, a 0.016 s frame
    // gives 0, not -0.006.
    if (currentInterTime == 0) {
        // Leaves the due state before the routine starts, so later frames neither count down nor
        // start a second one.
        currentInterTime = -1;
        opportunity_ = StartRoutine(Opportunity());
    }
    if (currentInterTime > 0) {
        // Clamped, so that the due frame is never skipped.
        currentInterTime = std::max(0.0f, currentInterTime - static_cast<float>(engine().time().deltaTime()));
    }
}

oc::Routine AdsUIControl::Opportunity() {
    // An opportunity never opens over another screen, a spotlight or a fallen player.
    const oc::WaitRealSeconds recheck(kExclusiveRecheckSeconds);
    while (!ScreenManager::Instance()->IsFree()) co_await recheck;
    oc::Prefs& prefs = engine().prefs();
    int interShow = prefs.GetInt(kInterShowKey, 0);
    if (interShow < kMaxInterShow) prefs.SetInt(kInterShowKey, ++interShow);

    if (interShow == kRateGameOpportunity) {
        if (Marlin::PopupRateGame* rate = Marlin::PopupRateGame::Instance()) rate->Show();
        // The rating pop-up took this opportunity's place: a pending skip is used up too.
        skipAds = false;
        ResetTimer();
        co_return;
    }
    if (!skipAds) {
        if (interShowed) {
            if (adsBreakUI) adsBreakUI->Show();
            interShowed = false;
        } else {
            if (interUI) interUI->Show();
            interShowed = true;
        }
    } else {
        skipAds = false;
        ResetTimer();
    }
}

void AdsUIControl::ResetTimer(bool) {
    if (interUI) interUI->Close();
    if (adsBreakUI) adsBreakUI->Close();
    currentInterTime = interTime;
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->CancelPending(InterReward::kScreenName);
    // A routine that stops itself ends at its next wait, so calling this from inside it is safe.
    if (opportunity_) StopRoutine(opportunity_);
}

void AdsUIControl::OnApplicationPause(bool paused) {
    // Only the move to the background resets the controls; coming back does nothing.
    if (!paused || !ExtraStageManager::HaveInstance()) return;
    if (resetRotationJoystick) resetRotationJoystick();
    if (oc::Joystick* movement = oc::Joystick::Find("Movement")) movement->Reset();
}
