#pragma once
// The in-stage trial pop-up (on the HUD): one locked character and two weapons to try for
// the rest of the stage, each for a rewarded video. Offered at stage start (not on the very
// first one), after a revive without a video and by the ad break; at most once per
// kMinInterval seconds of game time. Play is paused while it shows.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
class TweenAnimation;
}  // namespace oc
class CharacterModelInfo;
class CharacterTrialItem;
class WeaponTrialItem;

class CharacterTrialUI : public oc::Component {
    OC_COMPONENT(CharacterTrialUI)
public:
    static constexpr const char* kScreenName = "CharacterTrial";
    static constexpr double kMinInterval = 8;        // seconds of game time between showings
    static constexpr double kCancelDelay = 1;        // real seconds before the cancel button shows
    static constexpr const char* kFirstTimeKey = "FirstTimeTrial";
    static constexpr const char* kInterPlacement = "inter_ingame_break";

    std::vector<oc::Ref<CharacterTrialItem>> trialOptions;
    std::vector<oc::Ref<WeaponTrialItem>> weaponTrialOptions;
    // Weapon item IDs that may be offered (distinct draws: at least as many as the offers).
    std::vector<int> weaponOptions;
    oc::Ref<oc::Button> cancelBtn;
    oc::Ref<oc::Object> selectionUI;  // the pop-up
    oc::Ref<oc::TweenAnimation> closeBtnAnim;
    double lastShown = -100;  // game time of the last showing
    bool showAds = false;

    static void DeclareFields(oc::Fields<CharacterTrialUI>& f);

    // Offers itself to the stage (revives, the ad break).
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Offers the trial, once the screens are free, unless one was offered less than
    // kMinInterval ago; showAds makes a cancel show an interstitial.
    void Show(bool showAds);
    void Close();
    // Declines: closes, shows the interstitial when asked for, and resumes play.
    void Cancel();
    bool isShowing() const;

private:
    // Offers it now (throttled); Show waits for a free screen first.
    void ShowNow(bool showAds);
    oc::Routine ShowAtEndOfFrame();
    oc::Routine RevealCancel();
    void DrawCharacters();
    void DrawWeapons();
    oc::RoutineHandle reveal_;
    std::vector<CharacterModelInfo*> drawnModels_;
    std::vector<int> positions_;
};
