#pragma once
// The quest-time offer near the end of a countdown: a video resets the running quest's timer
// and adds 15 gems. At most once per 5 s of game time.

#include "game/services/VideoOfferPopup.h"

class AddTimeNotification : public VideoOfferPopup {
    OC_COMPONENT(AddTimeNotification)
public:
    static constexpr const char* kPlacement = "video_reset_time";
    static constexpr float kInterval = 5;
    static constexpr int kGems = 15;

    static void DeclareFields(oc::Fields<AddTimeNotification>& f);
    // Offers itself to the stage's quest manager, which shows it near the end of a countdown.
    void OnCreate() override;
    void Show() override;

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override;
};
