#pragma once
// One slot of the in-stage weapon selection panel: the icon of a carried weapon, or a lock
// with its price (money, or a rewarded video when the price is -1).

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Image;
class Label;
class Sprite;
}  // namespace oc

class WeaponSelectionSlot : public oc::Component {
    OC_COMPONENT(WeaponSelectionSlot)
public:
    static constexpr int kVideoPrice = -1;

    oc::Ref<oc::Image> itemDisplay;
    oc::Ref<oc::Button> button;
    int index = -1;  // the item's position in the first equip area
    oc::Ref<oc::Image> lockIcon;  // locked while it is active
    oc::Ref<oc::Label> priceDisplay;
    int price = 0;  // money; kVideoPrice: opens with a rewarded video

    static void DeclareFields(oc::Fields<WeaponSelectionSlot>& f);

    bool IsLocked() const;
    // Not clickable, no item picture.
    void Disable();
    // Clickable, showing the item icon; remembers the item's equip-area position.
    void SetItem(int position, oc::Sprite* icon);
    // Clickable, with the price text for a player who has money.
    void ShowPrice(int money);
    void Unlock();

    // "<sprite=0>" for a video; else the price in thousands with at most one decimal and
    // "k <sprite=0>", in red when money is below it.
    static std::string PriceText(int price, int money);
};
