/*
 * Offers ammo when the current weapon has run completely dry, for money if the player can afford
 * it and otherwise for a video. Inventory and shooter events lead to Activate, which starts Check
 * one frame later; Check decides whether to offer and fixes the item, amount, price and payment
 * kind that Buy then uses. Starting an equip closes the offer, and finishing one closes it and
 * checks again for the new weapon. Close also cancels a pending check.
 */
#include "game/progression/PopUpAmmoRefill.h"

#include <string>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/progression/StageAccess.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"

OC_REGISTER_COMPONENT(PopUpAmmoRefill)

void PopUpAmmoRefill::DeclareFields(oc::Fields<PopUpAmmoRefill>& f) {
    f.Add("price", &PopUpAmmoRefill::price);
    f.Add("priceDict", &PopUpAmmoRefill::priceDict);
    f.Add("mainDisplay", &PopUpAmmoRefill::mainDisplay);
    f.Add("itemDisplay", &PopUpAmmoRefill::itemDisplay);
    f.Add("currencyDisplay", &PopUpAmmoRefill::currencyDisplay);
    f.Add("priceDisplay", &PopUpAmmoRefill::priceDisplay);
    f.Add("amountDisplay", &PopUpAmmoRefill::amountDisplay);
    f.Add("buyAudio", &PopUpAmmoRefill::buyAudio);
    f.Add("itemData", &PopUpAmmoRefill::itemData);
    f.Add("noAmmoNoti", &PopUpAmmoRefill::noAmmoNoti);
}

void PopUpAmmoRefill::OnStart() {
    if (!itemData) itemData = oc::ItemDatabase::Default(engine());
    if (mainDisplay)
        if (auto* button = mainDisplay->GetComponentInChildren<oc::Button>(true))
            button->onClick.Subscribe([self = oc::Ref<PopUpAmmoRefill>(this)] {
                if (self) self->Buy();
            });
    Subscribe();
}

// The inventory and shooter are kept with their subscription handles so that OnDestroy
// unsubscribes from the same objects, even if the stage's player has changed. Without a player at
// this point no event is wired.
void PopUpAmmoRefill::Subscribe() {
    IStagePlayer* player = stage_access::Player();
    if (!player) return;
    const oc::Ref<PopUpAmmoRefill> self(this);
    inventory_ = player->Items();
    if (inventory_) {
        startEquip_ = inventory_->onStartEquip.Subscribe([self](int) {
            if (self) self->Close();
        });
        finishEquip_ = inventory_->onFinishEquip.Subscribe([self](int) {
            if (!self) return;
            // Closing comes first because Activate does nothing while the offer shows, and an
            // offer for the previous weapon would then stay up.
            self->Close();
            self->Activate();
        });
    }
    shooter_ = player->Shooter();
    if (shooter_)
        outOfAmmo_ = shooter_->onOutOfAmmo.Subscribe([self] {
            if (!self) return;
            // A dry trigger pulled again while the offer shows names the reason.
            if (self->IsShowing()) self->ShowNoAmmo();
            else self->Activate();
        });
}

void PopUpAmmoRefill::OnDestroy() {
    if (inventory_) {
        inventory_->onStartEquip.Unsubscribe(startEquip_);
        inventory_->onFinishEquip.Unsubscribe(finishEquip_);
    }
    if (shooter_) shooter_->onOutOfAmmo.Unsubscribe(outOfAmmo_);
}

bool PopUpAmmoRefill::IsShowing() const { return mainDisplay && mainDisplay->activeSelf(); }

void PopUpAmmoRefill::Activate() {
    if (IsShowing()) return;
    // Several events can ask within one frame; replacing the pending check leaves a single one to
    // run.
    StopRoutine(check_);
    check_ = StartRoutine(Check());
}

oc::Routine PopUpAmmoRefill::Check() {
    // The equip that triggered the check settles first.
    co_await oc::NextFrame();
    IStagePlayer* player = stage_access::Player();
    oc::ShooterComponent* shooter = player ? player->Shooter() : nullptr;
    const oc::ShooterWeapon* weapon = shooter ? shooter->currentWeapon() : nullptr;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // An offer needs a weapon with finite ammo and both its clip and its reserve empty; one round
    // in either ends the check here.
    if (!weapon || weapon->infiniteAmmo || shooter->ammoCount() > 0 || shooter->HasAmmoInReserve() || !profile) co_return;
    // The prices are keyed by the ammo item's ID written as decimal text. Ammo without an entry is
    // not offered.
    const auto base = priceDict.find(std::to_string(weapon->ammoItemId));
    if (base == priceDict.end()) co_return;
    ammoID = weapon->ammoItemId;
    if (itemDisplay && itemData)
        if (const oc::ItemInfo* info = itemData->Find(ammoID))
            itemDisplay->sprite = engine().assets().Find<oc::Sprite>(info->icon);
    price = base->second * kPriceFactor;
    // At a price of 300, a player with 299 gets the video offer and one with exactly 300 the paid
    // one. The choice stays fixed while the offer shows, even if the money changes.
    isAds = profile->Money() < price;
    if (isAds) {
        ammoAmount = weapon->clipSize * kVideoClips;
        if (currencyDisplay) currencyDisplay->object().SetActive(false);
        if (priceDisplay) priceDisplay->SetText(kFreePriceText);
    } else {
        ammoAmount = weapon->clipSize * kPaidClips;
        if (currencyDisplay) currencyDisplay->object().SetActive(true);
        if (priceDisplay) priceDisplay->SetText(std::to_string(price));
    }
    if (amountDisplay) amountDisplay->SetText(fmt::format("x{}", ammoAmount));
    if (mainDisplay) mainDisplay->SetActive(true);
}

void PopUpAmmoRefill::Buy() {
    if (!IsShowing() || ammoID < 0) return;
    // Copied because the offer closes before the video need have answered, and a later check may
    // overwrite the fields. The callback holds no reference to this component and gives the ammo
    // to whoever is the stage's player by then.
    const int id = ammoID, amount = ammoAmount;
    if (isAds) {
        Marlin::MarlinAdManager::ShowAdsReward(
            [id, amount](int r) {
                if (r == 0) return;
                if (IStagePlayer* player = stage_access::Player())
                    if (player->Items()) player->Items()->AddItem(id, amount);
            },
            kVideoPlacement, true);
    } else if (ExtraDataManager* profile = ExtraDataManager::Instance(); profile && profile->Money() >= price) {
        // The money was tested again just above, since it may have dropped after the offer was
        // priced. It is taken only once an inventory is there to receive the ammo, so a missing
        // player costs nothing.
        IStagePlayer* player = stage_access::Player();
        if (player && player->Items()) {
            if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->PlaySound(buyAudio);
            player->Items()->AddItem(id, amount);
            profile->AddMoney(-price, CurrencyCause::AmmoRefill);
            profile->SaveGame();
        }
    }
    // Reached on each path past the first check, so a purchase that fell through also closes the
    // offer.
    Close();
}

void PopUpAmmoRefill::ShowNoAmmo() {
    if (noAmmoNoti && !noAmmoNoti->object().activeSelf()) noAmmoNoti->object().SetActive(true);
}

void PopUpAmmoRefill::Close() {
    // Without this, a check still waiting for its frame could bring the offer back right after it
    // was closed.
    StopRoutine(check_);
    if (mainDisplay) mainDisplay->SetActive(false);
    if (noAmmoNoti) noAmmoNoti->object().SetActive(false);
}
