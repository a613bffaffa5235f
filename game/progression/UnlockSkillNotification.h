#pragma once
// The all-abilities offer: a video refills all four abilities. At most once a minute of game
// time, and not before 120 s (180 s before the tutorial was ever shown).

#include "game/services/VideoOfferPopup.h"

class UnlockSkillNotification : public VideoOfferPopup {
    OC_COMPONENT(UnlockSkillNotification)
public:
    static constexpr const char* kPlacement = "video_all_ability";
    static constexpr float kInterval = 60;

    static void DeclareFields(oc::Fields<UnlockSkillNotification>& f);
    void OnCreate() override;
    void Show() override;

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override;
};
