/*
 * Draws the offer's money before the countdown starts, so the panel already holds its amount when
 * the countdown ends and the offer is queued.
 */
#include "game/services/InterUI.h"

#include "engine/core/Engine.h"
#include "game/core/ScreenManager.h"
#include "game/services/InterReward.h"

OC_REGISTER_COMPONENT(InterUI)

void InterUI::DeclareFields(oc::Fields<InterUI>& f) {
    f.AddBase<AdCountdownPanel>();
    f.Add("interReward", &InterUI::interReward);
}

void InterUI::Show() {
    const int steps = engine().random().Range(kRewardStepsMin, kRewardStepsMaxExclusive);
    if (interReward) interReward->reward = kRewardStep * steps;
    StartCountdown();
}

void InterUI::OnCountdownEnd() {
    // The offer comes unasked: after whatever is on screen now.
    const oc::Ref<InterReward> offer = interReward;
    // The callback may run later, so the panel is tested again inside it.
    if (offer) ScreenManager::Instance()->WhenFree(InterReward::kScreenName, [offer] {
        if (offer) offer->Show();
    });
}
