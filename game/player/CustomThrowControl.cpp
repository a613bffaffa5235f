/*
 * Listens to throws and to the throw button, and turns a press with an empty stock into a request
 * for a rewarded video. The press runs from OnThrowBtnClick through the ad call to SendReward,
 * which refills the manager. OnDestroy takes back the subscriptions that OnStart made.
 */
#include "game/player/CustomThrowControl.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/ThrowManager.h"

OC_REGISTER_COMPONENT(CustomThrowControl)

void CustomThrowControl::DeclareFields(oc::Fields<CustomThrowControl>& f) {
    f.Add("throwManager", &CustomThrowControl::throwManager);
    f.Add("throwObject", &CustomThrowControl::throwObject);
    f.Add("throwBtn", &CustomThrowControl::throwBtn);
}

void CustomThrowControl::OnStart() {
    if (!throwManager) throwManager = GetComponent<oc::ThrowManager>();
    if (oc::ThrowManager* t = throwManager.get()) t->onThrow.Subscribe(this, &CustomThrowControl::OnThrow);
    if (oc::Button* b = throwBtn.get()) b->onClick.Subscribe(this, &CustomThrowControl::OnThrowBtnClick);
    LogCount();
}

void CustomThrowControl::OnDestroy() {
    if (oc::ThrowManager* t = throwManager.get()) t->onThrow.Unsubscribe(this, &CustomThrowControl::OnThrow);
    if (oc::Button* b = throwBtn.get()) b->onClick.Unsubscribe(this, &CustomThrowControl::OnThrowBtnClick);
}

void CustomThrowControl::OnThrow(oc::Object*) { LogCount(); }

void CustomThrowControl::LogCount() {
    if (oc::ThrowManager* t = throwManager.get()) oc::Log::Info("Throwables left: {}", t->currentAmount());
}

void CustomThrowControl::OnThrowBtnClick() {
    oc::ThrowManager* t = throwManager.get();
    if (!t || t->currentAmount() > 0) return;
    // The video may end after this component is gone, so the callback keeps a Ref and tests it
    // instead of capturing this.
    oc::Ref<CustomThrowControl> self(this);
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int reward) {
            if (CustomThrowControl* c = self.get()) c->SendReward(reward);
        },
        kRefillPlacement, true);
}

void CustomThrowControl::SendReward(int reward) {
    // Only a result of 1 pays out; any other value leaves the stock as it is.
    if (reward != 1) return;
    if (oc::ThrowManager* t = throwManager.get()) {
        // Without a throwObject the manager's current throwable is refilled.
        t->SetThrowable(throwObject ? throwObject.get() : t->throwable.get(), kRefillAmount);
        LogCount();
    }
}
