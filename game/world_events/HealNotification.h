#pragma once
// The low-health offer: a video heals the player fully and hands over a weapon with five
// clips of its ammunition. At most once per 15 s of game time; the stage pauses while it shows.

#include <vector>

#include "game/services/VideoOfferPopup.h"

namespace oc {
class Image;
class ItemDatabase;
}  // namespace oc

class HealNotification : public VideoOfferPopup {
    OC_COMPONENT(HealNotification)
public:
    static constexpr const char* kPlacement = "video_heal";
    static constexpr float kInterval = 15;
    static constexpr int kAmmoClips = 5;

    oc::Ref<oc::Image> display;
    std::vector<int> weaponOptions;              // inventory items that may be offered
    const oc::ItemDatabase* itemData = nullptr;  // the default database when not set
    int targetWeaponItem = -1;                   // the item offered this time

    static void DeclareFields(oc::Fields<HealNotification>& f);
    void Show() override;
    // The video's callback: heals and pays when result is not 0.
    void SendReward(int result);

protected:
    const char* Placement() const override { return kPlacement; }
    void OnPaid() override { SendReward(1); }
};
