/*
 * Offers one weapon as a trial: SetUp stores its item ID and picks the picture, a click leads to
 * Take, which asks for a rewarded video, and the video's callback hands the weapon over in
 * Rewarded. The ID in targetWeaponItem links these steps, so a click does nothing until SetUp has
 * stored one, and the ID is looked up afresh when the reward is granted.
 */
#include "game/progression/WeaponTrialItem.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/WeaponSkinItem.h"
#include "game/core/IStagePlayer.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/progression/WeaponSkinChanger.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"

OC_REGISTER_COMPONENT(WeaponTrialItem)

void WeaponTrialItem::DeclareFields(oc::Fields<WeaponTrialItem>& f) {
    f.Add("selectBtn", &WeaponTrialItem::selectBtn);
    f.Add("display", &WeaponTrialItem::display);
}

void WeaponTrialItem::OnCreate() {
    if (!selectBtn) return;
    oc::Ref<WeaponTrialItem> self = this;
    selectBtn->onClick.Subscribe([self] {
        ClickSound::PlayClick();
        if (self) self->Take();
    });
}

void WeaponTrialItem::SetUp(int weaponItemId) {
    targetWeaponItem = weaponItemId;
    if (!display) return;
    // Cleared first, so an ID missing from the database leaves no picture of an earlier offer.
    display->sprite = nullptr;
    const oc::ItemDatabase* items = oc::ItemDatabase::Default(engine());
    const oc::ItemInfo* info = items ? items->Find(weaponItemId) : nullptr;
    if (!info) return;
    // The weapon's skin type is on its held template; without one the item's icon shows.
    const WeaponSkinChanger* changer = nullptr;
    if (oc::Object* proto = info->equipment.empty() ? nullptr : engine().assets().LoadTemplate(info->equipment))
        changer = proto->GetComponentInChildren<WeaponSkinChanger>(true);
    WeaponSkinItem* skin = changer && ExtraDataManager::Instance() ? ExtraDataManager::Instance()->GetWeaponSkin(changer->type) : nullptr;
    display->sprite = engine().assets().Find<oc::Sprite>(skin ? skin->UIDisplay : info->icon);
}

void WeaponTrialItem::Take() {
    if (targetWeaponItem < 0) return;
    oc::Ref<WeaponTrialItem> self = this;
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int paid) {
            // The item may be gone when the answer comes, hence the check of self; a result of 0
            // grants nothing and leaves the pop-up as it is.
            if (paid != 0 && self) self->Rewarded();
        },
        kVideoPlacement, true);
}

void WeaponTrialItem::Rewarded() {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    const oc::ItemDatabase* items = oc::ItemDatabase::Default(engine());
    const oc::ItemInfo* info = items ? items->Find(targetWeaponItem) : nullptr;
    if (stage && info) {
        // A clip size of 12 gives 12 * 5 = 60 rounds; with a clip size of 0 or no ammunition item,
        // only the weapon is added.
        const int ammo = info->clipSize * kAmmoClips;
        if (oc::Inventory* items = stage->player ? stage->player->Items() : nullptr) {
            items->AddItem(info->id, 1, true, true);
            if (info->ammoItemId >= 0 && ammo > 0) items->AddItem(info->ammoItemId, ammo, false, false);
        } else if (IStagePlayer* other = stage->player.get()) {
            other->AddInventoryItem(info->id, 1);
            if (info->ammoItemId >= 0 && ammo > 0) other->AddInventoryItem(info->ammoItemId, ammo);
        }
    }
    // Outside the grant's condition, so the pop-up closes even when there was no stage or database
    // entry.
    if (CharacterTrialUI* trial = GetComponentInParent<CharacterTrialUI>(true)) trial->Close();
}
