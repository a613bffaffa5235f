#pragma once
// The in-game shop on the HUD. Opening and closing only show and hide it: play goes on.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class Label;
}  // namespace oc

class ShopUI : public oc::Component {
    OC_COMPONENT(ShopUI)
public:
    static constexpr const char* kScreenName = "Shop";
    static constexpr const char* kNotEnoughMoney = "Not enough money";
    static constexpr const char* kNotEnoughGem = "Not enough gem";
    static constexpr const char* kFull = "You can't carry more";

    oc::Ref<oc::Button> closeBtn;
    oc::Ref<oc::Button> background;  // full screen; a press outside the articles closes
    oc::Ref<oc::Label> notEnoughText;
    oc::Ref<oc::Button> shopBtn;

    static void DeclareFields(oc::Fields<ShopUI>& f);

    void OnCreate() override;
    void OnStart() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // Names the missing currency, unless the notice already shows.
    void ShowNotEnoughCurrency(bool isMoney);
    // Tells that the article's stack is full, unless the notice already shows.
    void ShowFull();
};
