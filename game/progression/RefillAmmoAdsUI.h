#pragma once
// The ammunition video offer: ten clips of the current weapon's ammunition for a video;
// declining lets the player switch to a weapon that still has ammunition. At most once per
// 5 s of game time.

#include "game/services/VideoOfferPopup.h"

namespace oc {
class Image;
class ItemDatabase;
class Label;
}  // namespace oc

class RefillAmmoAdsUI : public VideoOfferPopup {
    OC_COMPONENT(RefillAmmoAdsUI)
public:
    static constexpr const char* kPlacement = "video_refill_ammo";
    static constexpr float kInterval = 5;
    static constexpr int kClips = 10;

    oc::Ref<oc::Image> display;
    oc::Ref<oc::Label> amountDisplay;
    const oc::ItemDatabase* itemData = nullptr;  // the default database when not set

    static void DeclareFields(oc::Fields<RefillAmmoAdsUI>& f);
    void Show() override;

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override;
    void OnDeclined() override;
};
