#pragma once
// The result screen of a mission: success with the reward or failure with nothing. Its
// animations play one after another (background, title, result); when the last one is done
// the reward shows, the profile is paid and saved, and after two real seconds the screen
// goes with the "inter_end_mission" interstitial. Play is paused from the reward until then.
// A missing animation counts as done at once, so the reward is always paid.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"

namespace oc {
class AudioClip;
class AudioSource;
class Image;
class Label;
class Sprite;
class TweenAnimation;
}  // namespace oc

class QuestResultUI : public oc::Component {
    OC_COMPONENT(QuestResultUI)
public:
    static constexpr const char* kScreenName = "QuestResult";
    static constexpr const char* kInterstitialPlacement = "inter_end_mission";
    static constexpr double kCloseDelay = 1.5;    // real seconds from the reward to the fade-out
    static constexpr double kHideDelay = 0.5;     // real seconds from the fade-out to closing

    oc::Sprite* completeDisplay = nullptr;
    oc::Sprite* failDisplay = nullptr;
    oc::Ref<oc::Image> resultDisplay;
    oc::Ref<oc::TweenAnimation> backgroundAnim, titleAnim, resultAnim, rewardAnim;
    oc::Ref<oc::Label> moneyDisplay;
    // Its parent object holds the gem icon.
    oc::Ref<oc::Label> gemDisplay;
    oc::Ref<oc::AudioSource> audioSource;
    oc::AudioClip* questCompletedAudio = nullptr;
    oc::AudioClip* questCompleteLoop = nullptr;
    oc::AudioClip* questFailedLoop = nullptr;
    int moneyReward = 0;
    int gemReward = 0;

    static void DeclareFields(oc::Fields<QuestResultUI>& f);

    // Chains the animations, listens to the "SFX" setting and hides the screen.
    void OnCreate() override;
    void OnDestroy() override;

    // Opens the screen: success when either amount is above 0.
    void Active(int money, int gems);
    // Shows the reward (on success), pauses play and starts the closing.
    void ShowReward();
    void PrefChanged(const std::string& name, int value);
    oc::Routine WaitClose();

private:
    void OnBackgroundDone();
    void OnTitleDone();
    bool success() const { return moneyReward > 0 || gemReward > 0; }
    bool prefSubscribed_ = false;
    bool closing_ = false;
    oc::EventToken backgroundDone_ = 0, titleDone_ = 0, resultDone_ = 0;
};
