/*
 * Opens, closes and annotates the shop panel. The buttons and the stage's closeShop hook lead to
 * Open or Close, which keep the object's active state and the ScreenManager entry in step.
 * Articles call ShowNotEnoughCurrency or ShowFull, which share one label, and Close clears it.
 */
#include "game/progression/ShopUI.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"

OC_REGISTER_COMPONENT(ShopUI)

void ShopUI::DeclareFields(oc::Fields<ShopUI>& f) {
    f.Add("closeBtn", &ShopUI::closeBtn);
    f.Add("background", &ShopUI::background);
    f.Add("notEnoughText", &ShopUI::notEnoughText);
    f.Add("shopBtn", &ShopUI::shopBtn);
}

void ShopUI::OnCreate() {
    // The callbacks hold a handle and test it, so a press or a stage call after the panel is gone
    // does nothing.
    const oc::Ref<ShopUI> self(this);
    for (oc::Button* b : {closeBtn.get(), background.get()})
        if (b) b->onClick.Subscribe([self] {
            if (self) self->Close();
        });
    if (shopBtn) shopBtn->onClick.Subscribe([self] {
        if (self) self->Open();
    });
    // The revive window closes the shop over which the player fell.
    if (ExtraStageManager* stage = ExtraStageManager::Instance())
        stage->closeShop = [self] {
            if (self) self->Close();
        };
}

void ShopUI::OnStart() { Close(); }

void ShopUI::Open() {
    object().SetActive(true);
    // Play goes on behind the shop; the close button and the backdrop are the ways out.
    ScreenManager* screens = ScreenManager::Instance();
    screens->Open({kScreenName, &object(), false, screens->AnswerList({{"close", closeBtn}, {"close", background}})});
}

void ShopUI::Close() {
    // Hiding the notice here lets the next visit show one: both notice methods do nothing while
    // the label is active.
    if (notEnoughText) notEnoughText->object().SetActive(false);
    object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

bool ShopUI::IsOpen() const { return object().activeSelf(); }

void ShopUI::ShowNotEnoughCurrency(bool isMoney) {
    // The first notice stays until the shop closes; a later refusal for another reason does not
    // replace it.
    if (!notEnoughText || notEnoughText->object().activeSelf()) return;
    notEnoughText->SetText(isMoney ? kNotEnoughMoney : kNotEnoughGem);
    notEnoughText->object().SetActive(true);
}

void ShopUI::ShowFull() {
    if (!notEnoughText || notEnoughText->object().activeSelf()) return;
    notEnoughText->SetText(kFull);
    notEnoughText->object().SetActive(true);
}
