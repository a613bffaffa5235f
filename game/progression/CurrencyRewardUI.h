#pragma once
// The money or gem reward pop-up behind a HUD counter: a video (the designers' placement)
// pays the reward; declining just closes. It pauses the stage while it shows.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
}

class CurrencyRewardUI : public oc::Component {
    OC_COMPONENT(CurrencyRewardUI)
public:
    oc::Ref<oc::Button> acceptBtn, declineBtn;
    int moneyReward = 0;
    int gemReward = 0;
    std::string placement;
    // The HUD counter whose press opens this pop-up: "money" or "gem" (none when empty).
    std::string counter;

    static void DeclareFields(oc::Fields<CurrencyRewardUI>& f);

    // Wires the buttons; the pop-up starts hidden.
    void OnCreate() override;

    void Show();
    // Accept: the video, then the reward when it pays.
    void GetReward();
    // Decline.
    void GetInter();
    // Its screen: "CurrencyReward." followed by counter.
    std::string ScreenName() const;
    void SendReward(int r);

private:
    bool showing_ = false;
};
