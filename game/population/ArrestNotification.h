#pragma once
// The bribe offer: a rewarded video clears the wanted level (the gauge drops to its floor) and
// pays 10000. At most once per 45 s of game time; the stage pauses while it shows.

#include "game/services/VideoOfferPopup.h"

class ArrestNotification : public VideoOfferPopup {
    OC_COMPONENT(ArrestNotification)
public:
    static constexpr const char* kPlacement = "video_bribe";
    static constexpr float kInterval = 45;
    static constexpr float kBribeGauge = -100;
    static constexpr int kBribeMoney = 10000;

    static void DeclareFields(oc::Fields<ArrestNotification>& f);
    void Show() override;
    // The video paid.
    void SendReward();

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override { SendReward(); }
};
