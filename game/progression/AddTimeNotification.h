#pragma once
// The quest-time offer near the end of a countdown: a video resets the running quest's timer
// and adds 15 gems. At most once per 5 s of game time.

#include <functional>

#include "game/progression/VideoOfferPopup.h"

class AddTimeNotification : public VideoOfferPopup {
    OC_COMPONENT(AddTimeNotification)
public:
    static constexpr const char* kPlacement = "video_reset_time";
    static constexpr float kInterval = 5;
    static constexpr int kGems = 15;

    // Resets the running quest's countdown; set by the quest manager.
    std::function<void()> resetQuestTime;

    static void DeclareFields(oc::Fields<AddTimeNotification>& f);
    void Show();

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override;
};
