#pragma once
// The in-game pacing of interstitials, one per game scene on the HUD. Every interTime seconds
// of game time (so it nearly stops while the stage is paused) an opportunity comes; it
// waits while an exclusive pop-up shows, counts itself under "interShow" (up to 5), gives
// the fourth opportunity of the device's lifetime to the rating pop-up, and otherwise
// alternates the ad-break countdown and the interstitial countdown, the ad break first.
// Before the tutorial was ever shown, the first opportunity of the scene shows nothing.
// After a panel shows, the countdown stays stopped until ResetTimer, which every ad request
// through the facade calls.
//
// It also holds the reward pop-ups of other features, reached through Instance.

#include <functional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class InterUI;
class AdsBreakUI;

class AdsUIControl : public oc::Component {
    OC_COMPONENT(AdsUIControl)
public:
    static constexpr const char* kInterShowKey = "interShow";
    static constexpr const char* kTutorialShownKey = "TutorialShown";
    // Opportunities counted at most; the rating pop-up takes number kRateGameOpportunity.
    static constexpr int kMaxInterShow = 5;
    static constexpr int kRateGameOpportunity = 4;
    // The countdown when the scene starts after the tutorial was shown.
    static constexpr float kStartInterTime = 75;
    static constexpr double kExclusiveRecheckSeconds = 1;  // real time

    float interTime = 55;
    // Seconds to the next opportunity; 0 = due; -1 = one is being handled, stopped.
    float currentInterTime = -1;
    // The next opportunity shows the ad break (true) or the interstitial countdown (false).
    bool interShowed = true;
    // The next opportunity shows nothing.
    bool skipAds = false;
    oc::Ref<InterUI> interUI;
    oc::Ref<AdsBreakUI> adsBreakUI;

    // The reward pop-ups of other features, held here for them; their own classes wire them.
    oc::Ref<oc::Object> moneyReward, gemReward, missionResetUI, refillAmmoUI, healNotificationUI,
        arrestNotification, addTimeNotification, unlockSkillNotification;

    // Seam: resets the camera swipe area when the game goes to the background; set by the
    // rotation joystick once it exists.
    std::function<void()> resetRotationJoystick;

    static void DeclareFields(oc::Fields<AdsUIControl>& f);

    // The pacing of the current game scene, or null.
    static AdsUIControl* Instance();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Closes both countdown panels and restarts the full interval (fullTime is not used).
    void ResetTimer(bool fullTime = true);
    bool IsOpportunityRunning() const { return IsRoutineRunning(opportunity_); }

private:
    oc::Routine Opportunity();
    oc::RoutineHandle opportunity_;
};
