/*
 * Runs the offer panel from opening to payout. Show opens it as a screen and counts the displayed
 * amount up; the two buttons then lead either to GetInter, which pays reward at once and asks for
 * an interstitial, or to GetReward, which pays only from the video's callback through SendReward.
 * Both close the panel first, and both pay through AddMoney, which saves straight away. The caller
 * must set reward before Show, because the count-up and both payouts read it.
 */
#include "game/services/InterReward.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/services/AdsUIControl.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(InterReward)

namespace {

void AddMoney(int amount) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    profile->AddMoney(amount, CurrencyCause::Video);
    profile->SaveGame();
}
}  // namespace

void InterReward::DeclareFields(oc::Fields<InterReward>& f) {
    f.Add("acceptBtn", &InterReward::acceptBtn);
    f.Add("declineBtn", &InterReward::declineBtn);
    f.Add("amountDisplay", &InterReward::amountDisplay);
    f.Add("multiplier", &InterReward::multiplier);
}

void InterReward::OnCreate() {
    const oc::Ref<InterReward> self(this);
    if (acceptBtn) acceptBtn->onClick.Subscribe([self] {
        if (self) self->GetReward();
    });
    if (declineBtn) declineBtn->onClick.Subscribe([self] {
        if (self) self->GetInter();
    });
    // A panel first activated by Show stays up.
    if (!showing_) object().SetActive(false);
}

void InterReward::Show() {
    if (AdsUIControl* pacing = AdsUIControl::Instance()) pacing->ResetTimer(true);
    // Set before SetActive(true), because the first activation can run OnCreate, which hides the
    // panel while this is false.
    showing_ = true;
    object().SetActive(true);
    ScreenManager* screens = ScreenManager::Instance();
    screens->Open({kScreenName, &object(), true, screens->AnswerList({{"decline", declineBtn}, {"accept", acceptBtn}})});
    if (amountDisplay) {
        amountDisplay->SetText("0");
        const oc::Ref<oc::Label> label = amountDisplay;
        // The tween runs on real time, so the amount still counts up while the stage is paused.
        oc::Tweens::FromTo<int>(0, reward, [label](const int& v) {
            if (label) label->SetText(std::to_string(v));
        }, kCountSeconds, amountDisplay.get())
            .SetRealTime();
    }
}

void InterReward::Hide() {
    showing_ = false;
    object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

void InterReward::GetInter() {
    Hide();
    AddMoney(reward);
    Marlin::MarlinAdManager::ShowInterstitial(kInterPlacement);
}

void InterReward::GetReward() {
    Hide();
    Marlin::MarlinAdManager::ShowAdsReward(
        [self = oc::Ref<InterReward>(this)](int r) {
            if (self) self->SendReward(r);
        },
        kVideoPlacement, true);
}

void InterReward::SendReward(int r) {
    // With a multiplier of 10 and a reward of 300 this pays 3000; r = 0 pays nothing.
    if (r != 0) AddMoney(multiplier * reward);
}
