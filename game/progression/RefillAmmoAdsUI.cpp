/*
 * Fills in and settles a video offer that refills the ammunition of the weapon in hand. Show sets
 * the icon and the amount, and the outcome comes back through OnPaid or OnDeclined. Each step
 * looks up the weapon or player afresh through stage_access, so outside a stage nothing is offered
 * or granted.
 */
#include "game/progression/RefillAmmoAdsUI.h"

#include <string>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/UIControl.h"
#include "game/progression/PopUpAmmoRefill.h"
#include "game/progression/StageAccess.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"

OC_REGISTER_COMPONENT(RefillAmmoAdsUI)

namespace {
const oc::ShooterWeapon* CurrentWeapon() {
    IStagePlayer* player = stage_access::Player();
    oc::ShooterComponent* shooter = player ? player->Shooter() : nullptr;
    return shooter ? shooter->currentWeapon() : nullptr;
}
}  // namespace

void RefillAmmoAdsUI::DeclareFields(oc::Fields<RefillAmmoAdsUI>& f) {
    f.AddBase<VideoOfferPopup>();
    f.Add("display", &RefillAmmoAdsUI::display);
    f.Add("amountDisplay", &RefillAmmoAdsUI::amountDisplay);
    f.Add("itemData", &RefillAmmoAdsUI::itemData);
}

void RefillAmmoAdsUI::Show() {
    const oc::ShooterWeapon* weapon = CurrentWeapon();
    // Tested ahead of the throttle: a weapon with a negative ammunition ID has nothing to refill,
    // so no offer opens for it.
    if (!weapon || weapon->ammoItemId < 0) return;
    if (!ShowThrottled(kInterval)) return;
    if (!itemData) itemData = oc::ItemDatabase::Default(engine());
    if (display && itemData)
        if (const oc::ItemInfo* info = itemData->Find(weapon->ammoItemId))
            display->sprite = engine().assets().Find<oc::Sprite>(info->icon);
    // The same product that OnPaid adds to the inventory, so label and reward must change
    // together: a clip of 30 gives x300.
    if (amountDisplay) amountDisplay->SetText(fmt::format("x{}", weapon->clipSize * kClips));
}

void RefillAmmoAdsUI::OnDeclined() {
    if (IStagePlayer* player = stage_access::Player()) player->SwitchViableWeapon();
}

void RefillAmmoAdsUI::OnPaid() {
    const oc::ShooterWeapon* weapon = CurrentWeapon();
    IStagePlayer* player = stage_access::Player();
    if (!weapon || !player || !player->Items()) return;
    player->Items()->AddItem(weapon->ammoItemId, weapon->clipSize * kClips);
    ExtraStageManager* stage = stage_access::Stage();
    // The weapon has been refilled, so the other ammunition offer on the HUD, if there is one, is
    // closed too.
    if (stage && stage->UIControl && stage->UIControl->ammoRefillUI)
        if (auto* offer = stage->UIControl->ammoRefillUI->GetComponentInChildren<PopUpAmmoRefill>(true)) offer->Close();
}
