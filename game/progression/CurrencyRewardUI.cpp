/*
 * Runs a reward pop-up that a HUD counter opens through a callback installed in OnCreate. Show
 * activates the object and registers it as a screen; both buttons end in GetInter, which hides it
 * and closes that screen under the same name. Accepting first requests the video, whose answer
 * goes to SendReward on its own, whether or not the pop-up is still visible.
 */
#include "game/progression/CurrencyRewardUI.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyUI.h"
#include "game/core/UIControl.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ScreenManager.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(CurrencyRewardUI)

void CurrencyRewardUI::DeclareFields(oc::Fields<CurrencyRewardUI>& f) {
    f.Add("acceptBtn", &CurrencyRewardUI::acceptBtn);
    f.Add("declineBtn", &CurrencyRewardUI::declineBtn);
    f.Add("moneyReward", &CurrencyRewardUI::moneyReward);
    f.Add("gemReward", &CurrencyRewardUI::gemReward);
    f.Add("placement", &CurrencyRewardUI::placement);
    f.Add("counter", &CurrencyRewardUI::counter);
}

void CurrencyRewardUI::OnCreate() {
    const oc::Ref<CurrencyRewardUI> self(this);
    if (acceptBtn) acceptBtn->onClick.Subscribe([self] {
        if (self) self->GetReward();
    });
    if (declineBtn) declineBtn->onClick.Subscribe([self] {
        if (self) self->GetInter();
    });
    // The HUD's counters are created before the ad panels they open.
    if (auto* hud = object().GetComponentInParent<UIControl>(true))
        if (auto* currency = hud->object().GetComponentInChildren<CurrencyUI>(true)) {
            // The counter text picks which of the two hooks gets this callback; with other text
            // neither is set, and the pop-up opens only when code calls Show.
            auto open = [self] {
                if (self) self->Show();
            };
            if (counter == "money") currency->showMoneyReward = open;
            else if (counter == "gem") currency->showGemReward = open;
        }
    // Show sets showing_ before it activates the object, so if that activation is what runs
    // OnCreate, the pop-up is not hidden again at once.
    if (!showing_) object().SetActive(false);
}

void CurrencyRewardUI::Show() {
    showing_ = true;
    object().SetActive(true);
    ScreenManager* screens = ScreenManager::Instance();
    screens->Open({ScreenName(), &object(), true, screens->AnswerList({{"decline", declineBtn}, {"accept", acceptBtn}})});
}

std::string CurrencyRewardUI::ScreenName() const { return "CurrencyReward." + counter; }

void CurrencyRewardUI::GetInter() {
    showing_ = false;
    object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(ScreenName());
}

void CurrencyRewardUI::GetReward() {
    Marlin::MarlinAdManager::ShowAdsReward(
        [self = oc::Ref<CurrencyRewardUI>(this)](int r) {
            if (self) self->SendReward(r);
        },
        placement, true);
    // Closes without waiting for the video; the callback needs only the component, not a visible
    // pop-up.
    GetInter();
}

void CurrencyRewardUI::SendReward(int r) {
    if (r == 0) return;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    // Both amounts are added, so a pop-up for one currency leaves the other at 0.
    profile->AddMoney(moneyReward, CurrencyCause::Video);
    profile->AddGem(gemReward, CurrencyCause::Video);
    profile->SaveGame();
}
