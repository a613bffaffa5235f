#pragma once
// The interstitial countdown of the pacing: "ADS in N seconds", then the offer panel opens.
// Showing it draws the offer's money: 50 x a whole number from 6 to 19 (300 to 950).

#include "game/services/AdCountdownPanel.h"

class InterReward;

class InterUI : public AdCountdownPanel {
    OC_COMPONENT(InterUI)
public:
    static constexpr int kRewardStep = 50;
    static constexpr int kRewardStepsMin = 6, kRewardStepsMaxExclusive = 20;

    oc::Ref<InterReward> interReward;

    static void DeclareFields(oc::Fields<InterUI>& f);

    void Show();

protected:
    const char* TextPrefix() const override { return "ADS in "; }
    void OnCountdownEnd() override;
};
