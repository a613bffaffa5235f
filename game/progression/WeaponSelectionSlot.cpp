/*
 * Switches one weapon slot between empty, filled and priced by toggling its widgets. The lock
 * icon's active flag is the lock state itself, so hiding the icon in Unlock is what unlocks the
 * slot.
 */
#include "game/progression/WeaponSelectionSlot.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

OC_REGISTER_COMPONENT(WeaponSelectionSlot)

void WeaponSelectionSlot::DeclareFields(oc::Fields<WeaponSelectionSlot>& f) {
    f.Add("itemDisplay", &WeaponSelectionSlot::itemDisplay);
    f.Add("button", &WeaponSelectionSlot::button);
    f.Add("lockIcon", &WeaponSelectionSlot::lockIcon);
    f.Add("priceDisplay", &WeaponSelectionSlot::priceDisplay);
    f.Add("price", &WeaponSelectionSlot::price);
}

bool WeaponSelectionSlot::IsLocked() const { return lockIcon && lockIcon->object().activeSelf(); }

void WeaponSelectionSlot::Disable() {
    if (button) button->interactable = false;
    if (itemDisplay) itemDisplay->object().SetActive(false);
}

void WeaponSelectionSlot::SetItem(int position, oc::Sprite* icon) {
    index = position;
    if (button) button->interactable = true;
    if (itemDisplay) {
        itemDisplay->sprite = icon;
        itemDisplay->object().SetActive(true);
    }
}

void WeaponSelectionSlot::ShowPrice(int money) {
    if (button) button->interactable = true;
    if (priceDisplay) {
        priceDisplay->SetText(PriceText(price, money));
        priceDisplay->object().SetActive(true);
    }
}

void WeaponSelectionSlot::Unlock() {
    if (lockIcon) lockIcon->object().SetActive(false);
    if (priceDisplay) priceDisplay->object().SetActive(false);
    // A freshly unlocked slot holds no weapon yet, so it stays empty and unclickable until SetItem
    // fills it.
    Disable();
}

std::string WeaponSelectionSlot::PriceText(int price, int money) {
    // Tested before the arithmetic, since -1 stands for a video here and would otherwise be
    // formatted as a negative amount.
    if (price == kVideoPrice) return "<sprite=0>";
    // Tenths of a thousand, rounded half away from zero ("0.#").
    const long long tenths = (static_cast<long long>(price < 0 ? -price : price) + 50) / 100;
    // A price of 1250 gives (1250 + 50) / 100 = 13 tenths and reads "1.3"; 2000 gives 20 tenths
    // and reads "2", without a decimal.
    std::string amount = tenths % 10 == 0 ? fmt::format("{}", tenths / 10) : fmt::format("{}.{}", tenths / 10, tenths % 10);
    if (price < 0) amount = "-" + amount;
    // Money equal to the price is enough, so the red tag appears just when it is strictly below.
    return fmt::format("{}{}k <sprite=0>", money < price ? "<color=#FF4040>" : "", amount);
}
