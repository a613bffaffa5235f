#pragma once
// One article of the shop: an inventory item in an amount, priced in money or gems (both are
// taken when both are set). The button on the article buys it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class AudioClip;
class Image;
class Label;
class Sprite;
}  // namespace oc

class ShopItemUI : public oc::Component {
    OC_COMPONENT(ShopItemUI)
public:
    int moneyPrice = 0;
    int gemPrice = 0;
    int itemID = 0;
    int amount = 1;
    oc::Sprite* icon = nullptr;
    oc::Sprite* moneyIcon = nullptr;
    oc::Sprite* gemIcon = nullptr;
    oc::Ref<oc::Image> itemDisplay, currencyDisplay;
    oc::Ref<oc::Label> priceDisplay, boughtDisplay, amountDisplay;
    oc::AudioClip* buyAudio = nullptr;
    oc::AudioClip* cantBuyAudio = nullptr;

    static void DeclareFields(oc::Fields<ShopItemUI>& f);

    void OnCreate() override;
    // True when the article was paid for and put into the player's inventory.
    bool Buy();
};
