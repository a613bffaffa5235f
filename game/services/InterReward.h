#pragma once
// The offer panel of the interstitial countdown: take the money with an interstitial
// ("inter_ingame"), or watch a video ("video_inter_reward") for multiplier times as much.
// The stage is paused while it shows.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Label;
}  // namespace oc

class InterReward : public oc::Component {
    OC_COMPONENT(InterReward)
public:
    static constexpr const char* kScreenName = "InterReward";
    static constexpr const char* kInterPlacement = "inter_ingame";
    static constexpr const char* kVideoPlacement = "video_inter_reward";
    // Real seconds the displayed amount takes to count up.
    static constexpr double kCountSeconds = 0.8;

    oc::Ref<oc::Button> acceptBtn, declineBtn;
    oc::Ref<oc::Label> amountDisplay;
    int multiplier = 10;
    // Money; drawn by the interstitial countdown when it shows.
    int reward = 0;

    static void DeclareFields(oc::Fields<InterReward>& f);

    // Wires the buttons; the panel starts hidden.
    void OnCreate() override;

    void Show();
    // Decline: the money once, then an interstitial.
    void GetInter();
    // Accept: a rewarded video that pays multiplier x reward.
    void GetReward();
    // The video's callback: pays when r is not 0.
    void SendReward(int r);

private:
    void Hide();
    bool showing_ = false;
};
