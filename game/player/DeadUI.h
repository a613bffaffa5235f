#pragma once
// The HUD panel that watches the player's health. Below 30 % of the maximum it shows the
// low-health overlay and plays the warning sound (and offers healing while alive); at 0 it
// raises the stage's playerFell (the police drop the chase to -100), saves the profile, shows
// the interstitial "inter_respawn" and opens the revive window. There the player can watch "video_revive" to be revived on
// the spot while the 8 s ring runs (real time, so it runs while the stage is paused), or
// give up and respawn. The revive itself is the stage manager's RevivePlayer.

#include <functional>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"

namespace oc {
class AudioSource;
class Button;
class HealthComponent;
class Image;
}  // namespace oc
class IStagePlayer;

class DeadUI : public oc::Component {
    OC_COMPONENT(DeadUI)
public:
    static constexpr const char* kScreenName = "ReviveWindow";
    static constexpr float kLowHealthFraction = 0.3f;
    static constexpr double kReviveOfferSeconds = 8;  // real time
    static constexpr const char* kRevivePlacement = "video_revive";
    static constexpr const char* kRespawnInterstitial = "inter_respawn";

    oc::Ref<oc::AudioSource> lowHPAudio;
    oc::Ref<oc::Object> lowHealthBackground;
    oc::Ref<oc::Object> reviveWindow;
    oc::Ref<oc::Button> reviveBtn;  // its parent object is the revive offer
    oc::Ref<oc::Image> reviveImage;
    oc::Tween reviveTween;
    oc::Ref<oc::Button> cancelBtn;
    // Taken from the stage at the end of the first frame.
    oc::Ref<IStagePlayer> player;
    oc::Ref<oc::HealthComponent> health;

    // Overrides of what the revive window does to the shop and the quest screens (tests set
    // them); unset, the stage's hooks that the shop and the quest HUD set run instead, so the
    // death screen includes neither.
    std::function<void()> closeShop;
    std::function<void()> closeQuestUI;
    std::function<void()> remindQuestAvailability;

    static void DeclareFields(oc::Fields<DeadUI>& f);

    void OnStart() override;
    void OnDestroy() override;

    void OnChangeHealth(float value);
    void OnReviveBtnClick();
    void OnCancelBtnClick();
    void SendReward(int reward);
    void ShowReviveWindow();
    void OnPrefChange(const std::string& name, int value);

    // The revive offer (the revive button's parent) is up.
    bool isOfferShowing() const;

private:
    oc::Routine TakePlayer();
    void ShowHealNotification(bool show);
    void HideReviveWindow();
};
