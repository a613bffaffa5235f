#pragma once
// One weapon offered by the in-stage trial pop-up: a paid rewarded video adds it, equipped,
// with five clips of its ammunition, for the rest of the stage.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
}  // namespace oc

class WeaponTrialItem : public oc::Component {
    OC_COMPONENT(WeaponTrialItem)
public:
    static constexpr const char* kVideoPlacement = "video_weapon_trial";
    static constexpr int kAmmoClips = 5;

    oc::Ref<oc::Button> selectBtn;
    oc::Ref<oc::Image> display;
    int targetWeaponItem = -1;  // item database ID; -1: none offered

    static void DeclareFields(oc::Fields<WeaponTrialItem>& f);
    void OnCreate() override;

    // Stores the weapon and shows the menu sprite of the profile's skin for its type.
    void SetUp(int weaponItemId);
    void Take();

private:
    void Rewarded();
};
