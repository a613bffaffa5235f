#pragma once
// The in-stage weapon selection panel (on the HUD): the weapons the player carries in up to
// kSlotCount slots, the equipped one first; the slots from lockedIndex on are locked until
// paid for, one at a time, with money or a rewarded video. Play is paused while it is open.
// Unlocked slots last for the stage.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
class Inventory;
}  // namespace oc
class WeaponSelectionSlot;

class WeaponSelectionUI : public oc::Component {
    OC_COMPONENT(WeaponSelectionUI)
public:
    static constexpr int kSlotCount = 7;
    static constexpr const char* kScreenName = "WeaponSelection";
    static constexpr int kFocusCanvasOrder = 9;
    static constexpr const char* kVideoPlacement = "video_weapon_slot";
    static constexpr const char* kTutorialKey = "WeaponSwitchShow";

    std::vector<oc::Ref<WeaponSelectionSlot>> selectionSlots;  // kSlotCount of them
    oc::Ref<oc::Button> closeBtn;
    int lockedIndex = 3;  // the first slot still locked

    static void DeclareFields(oc::Fields<WeaponSelectionUI>& f);

    // The player's weapon-switch action opens it.
    void OnStart() override;
    void OnDestroy() override;

    void Open();
    void Close();
    // The next slot becomes the one on offer.
    void ShowNextSlot();
    // A click on slot i of the panel.
    void ClickSlot(int slot);
    bool isOpen() const { return object().activeSelf(); }

private:
    oc::Inventory* PlayerInventory() const;
    void ShowPriceOf(int slot);
    void UnlockSlot(int slot);
    oc::Routine PointAtSecondSlot();
    bool opened_ = false;
};
