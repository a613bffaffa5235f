#pragma once
// The menu's weapon skin window: a tab per weapon type and the skins of the current type;
// the previewed skin is unlocked with gems or step by step with rewarded videos, and
// selected as the type's skin. Starts closed; saves the profile whenever it closes.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
class Label;
class TweenAnimation;
}  // namespace oc
class WeaponPaintSlot;
class WeaponSkinItem;
class WeaponTypeSlot;

class WeaponSkinWindow : public oc::Component {
    OC_COMPONENT(WeaponSkinWindow)
public:
    static constexpr const char* kVideoPlacement = "video_unlock_weapon_skin";

    std::vector<oc::Ref<WeaponTypeSlot>> typeList;
    std::vector<oc::Ref<WeaponPaintSlot>> paintSlotList;
    oc::Ref<oc::Button> unlockBtn, unlockVideoBtn, selectBtn, openBtn, closeBtn;
    oc::Ref<oc::Label> priceDisplay, unlockVideoDisplay;
    oc::Ref<oc::Image> previewImage;
    oc::Ref<oc::Object> selectedIndicator;
    oc::Ref<oc::TweenAnimation> anim;  // forward opens the window
    int currentTypeIndex = 0;
    int currentPaintIndex = 0;

    static void DeclareFields(oc::Fields<WeaponSkinWindow>& f);

    void OnCreate() override;
    void OnStart() override;

    void Open();
    void Close();
    // Shows the skins of type tab i, ending on the last locked one (or the first skin).
    void SwitchType(int index);
    void PreviewPaint(int index);
    void Select();
    void UnlockWithGems();
    void UnlockWithVideo();

    WeaponSkinItem* previewedSkin() const;

private:
    void RefreshTypeIcon(int index);
    void Rewarded(int paintIndex, WeaponSkinItem* skin);
    void Wire(oc::Button* button, void (WeaponSkinWindow::*action)());
};
