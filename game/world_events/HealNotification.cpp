/*
 * Offers a random weapon in a popup and delivers it once the video has been paid for. Show picks
 * the item, keeps it in targetWeaponItem and sets the matching skin picture. OnPaid leads to
 * SendReward, which heals the player and hands over that same item with ammunition, so the pick
 * must survive between the two calls.
 */
#include "game/world_events/HealNotification.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/UIControl.h"
#include "game/core/WeaponSkinItem.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/progression/StageAccess.h"
#include "game/progression/WeaponSkinChanger.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterWeapon.h"

OC_REGISTER_COMPONENT(HealNotification)

void HealNotification::DeclareFields(oc::Fields<HealNotification>& f) {
    f.AddBase<VideoOfferPopup>();
    f.Add("display", &HealNotification::display);
    f.Add("weaponOptions", &HealNotification::weaponOptions);
    f.Add("itemData", &HealNotification::itemData);
}

void HealNotification::Show() {
    // The empty list is tested first, so it neither reaches the throttle nor the random index
    // below.
    if (weaponOptions.empty() || !ShowThrottled(kInterval)) return;
    targetWeaponItem = weaponOptions[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(weaponOptions.size())))];
    // The picture of the skin the player chose for that kind of weapon.
    if (!itemData) itemData = oc::ItemDatabase::Default(engine());
    // Each lookup depends on the one before: item, weapon template, skin changer, chosen skin. A
    // missing link carries null to the end, and the display keeps the picture it had.
    const oc::ItemInfo* info = itemData ? itemData->Find(targetWeaponItem) : nullptr;
    oc::Object* weapon = info && !info->equipment.empty() ? engine().assets().LoadTemplate(info->equipment) : nullptr;
    const auto* changer = weapon ? weapon->GetComponentInChildren<WeaponSkinChanger>(true) : nullptr;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    const WeaponSkinItem* skin = changer && profile ? profile->GetWeaponSkin(changer->type) : nullptr;
    if (display && skin) display->sprite = engine().assets().Find<oc::Sprite>(skin->UIDisplay);
}

void HealNotification::SendReward(int result) {
    if (result == 0) return;
    ExtraStageManager* stage = stage_access::Stage();
    if (!stage) return;
    IStagePlayer* player = stage_access::Player();
    // A player who died while the video played belongs to the revive window: the offer's heal
    // would bring it back to life past that window (and its price).
    if (player && player->CurrentHealth() <= 0)
        oc::Log::Info("the low-health video paid after the player died; no heal, the revive window decides");
    else
        stage->RevivePlayer(true);
    // Reached even when the heal was withheld: a player who died during the video still gets the
    // weapon and ammunition. An item of -1 means Show has picked nothing, so nothing is added.
    if (!itemData) itemData = oc::ItemDatabase::Default(engine());
    if (player && player->Items() && targetWeaponItem >= 0) {
        player->Items()->AddItem(targetWeaponItem, 1, true, true);
        const oc::ItemInfo* info = itemData ? itemData->Find(targetWeaponItem) : nullptr;
        // A negative ammoItemId marks a weapon without separate ammunition. Otherwise a clip size
        // of 30 gives 30 * 5 = 150 rounds.
        if (info && info->ammoItemId >= 0) player->Items()->AddItem(info->ammoItemId, info->clipSize * kAmmoClips);
    }
    if (stage->UIControl && stage->UIControl->characterTrialUI)
        if (auto* trial = stage->UIControl->characterTrialUI->GetComponent<CharacterTrialUI>()) trial->Close();
}
