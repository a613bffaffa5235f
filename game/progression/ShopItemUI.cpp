/*
 * Shows one shop article and sells it. OnCreate copies the configured icon, amount and price to
 * the display and binds the article's button to Buy, which tests the room in the player's stack,
 * then both balances, and only then grants the items and takes the price. Refusals play a sound
 * and are reported through the ShopUI found among the parents, which owns the notice.
 */
#include "game/progression/ShopItemUI.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/progression/ShopUI.h"
#include "game/progression/StageAccess.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"

OC_REGISTER_COMPONENT(ShopItemUI)

void ShopItemUI::DeclareFields(oc::Fields<ShopItemUI>& f) {
    f.Add("moneyPrice", &ShopItemUI::moneyPrice);
    f.Add("gemPrice", &ShopItemUI::gemPrice);
    f.Add("itemID", &ShopItemUI::itemID);
    f.Add("amount", &ShopItemUI::amount);
    f.Add("icon", &ShopItemUI::icon);
    f.Add("moneyIcon", &ShopItemUI::moneyIcon);
    f.Add("gemIcon", &ShopItemUI::gemIcon);
    f.Add("itemDisplay", &ShopItemUI::itemDisplay);
    f.Add("currencyDisplay", &ShopItemUI::currencyDisplay);
    f.Add("priceDisplay", &ShopItemUI::priceDisplay);
    f.Add("boughtDisplay", &ShopItemUI::boughtDisplay);
    f.Add("amountDisplay", &ShopItemUI::amountDisplay);
    f.Add("buyAudio", &ShopItemUI::buyAudio);
    f.Add("cantBuyAudio", &ShopItemUI::cantBuyAudio);
}

void ShopItemUI::OnCreate() {
    if (itemDisplay) itemDisplay->sprite = icon;
    const std::string amountText = fmt::format("x{}", amount);
    if (amountDisplay) amountDisplay->SetText(amountText);
    // One label serves both currencies: a gem price of 1 or more wins over the money price, and
    // the currency icon follows the same choice.
    const bool gems = gemPrice >= 1;
    if (priceDisplay) priceDisplay->SetText(std::to_string(gems ? gemPrice : moneyPrice));
    if (currencyDisplay) currencyDisplay->sprite = gems ? gemIcon : moneyIcon;
    // The bought mark carries the same amount text and stays hidden until Buy succeeds.
    if (boughtDisplay) {
        boughtDisplay->SetText(amountText);
        boughtDisplay->object().SetActive(false);
    }
    // The click goes through a handle, so a press after the article is gone does nothing.
    if (auto* button = object().GetComponent<oc::Button>())
        button->onClick.Subscribe([self = oc::Ref<ShopItemUI>(this)] {
            if (self) self->Buy();
        });
}

bool ShopItemUI::Buy() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    IStagePlayer* player = stage_access::Player();
    oc::Inventory* inventory = player ? player->Items() : nullptr;
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    // A stack without room for the whole pack takes nothing: refuse before any price is taken
    // (the full price for part of a pack would be a loss the player cannot see).
    const oc::ItemDatabase* items = inventory ? inventory->itemDatabase : nullptr;
    if (!items) items = oc::ItemDatabase::Default(engine());
    const oc::ItemInfo* info = items ? items->Find(itemID) : nullptr;
    // The pack must fit whole: with a maximum of 100 and a pack of 30, holding 70 still passes (70
    // > 70 is false) and 71 is refused. An amount below 1 counts as 1 here.
    if (inventory && info && inventory->GetAmount(itemID) > info->maxAmount - std::max(amount, 1)) {
        if (audio) audio->PlaySound(cantBuyAudio);
        if (auto* shop = object().GetComponentInParent<ShopUI>(true)) shop->ShowFull();
        return false;
    }
    // Both balances are compared before either is touched, so an article priced in both currencies
    // is not half paid. A price left at 0 takes nothing.
    if (profile && inventory && profile->Money() >= moneyPrice && profile->Gem() >= gemPrice) {
        if (audio) audio->PlaySound(buyAudio);
        inventory->AddItem(itemID, amount);
        profile->AddMoney(-moneyPrice, CurrencyCause::ShopPurchase);
        profile->AddGem(-gemPrice, CurrencyCause::ShopPurchase);
        if (boughtDisplay) boughtDisplay->object().SetActive(true);
        return true;
    }
    if (audio) audio->PlaySound(cantBuyAudio);
    if (auto* shop = object().GetComponentInParent<ShopUI>(true)) shop->ShowNotEnoughCurrency(moneyPrice > 0);
    return false;
}
