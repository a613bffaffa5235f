/*
 * Spends throwables on a button press while any are left, and otherwise asks for a rewarded video
 * whose reward refills them. OnStart fills unset references and subscribes to both the button and
 * the throw manager, and OnDestroy undoes this. A press never changes the label itself: the throw
 * manager's event does that through OnThrow, and SendReward does it after a refill.
 */
#include "game/player/CustomThrowControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/ThrowManager.h"

OC_REGISTER_COMPONENT(CustomThrowControl)

void CustomThrowControl::DeclareFields(oc::Fields<CustomThrowControl>& f) {
    f.Add("throwManager", &CustomThrowControl::throwManager);
    f.Add("throwObject", &CustomThrowControl::throwObject);
    f.Add("throwBtn", &CustomThrowControl::throwBtn);
    f.Add("countLabel", &CustomThrowControl::countLabel);
}

void CustomThrowControl::OnStart() {
    if (!throwManager) throwManager = GetComponent<oc::ThrowManager>();
    if (!throwBtn)
        if (const PlayerHudView* hud = StageHud::Player()) throwBtn = hud->throwButton;
    // Needs throwBtn resolved by the step above. A button without that child leaves the label
    // null, and LogCount then only writes the log line.
    if (!countLabel && throwBtn)
        if (oc::Transform* count = throwBtn->transform().Find("Count")) countLabel = count->object().GetComponent<oc::Label>();
    if (oc::ThrowManager* t = throwManager.get()) t->onThrow.Subscribe(this, &CustomThrowControl::OnThrow);
    if (oc::Button* b = throwBtn.get()) b->onClick.Subscribe(this, &CustomThrowControl::OnThrowBtnClick);
    // Shows the starting amount, since no throw event has come yet.
    LogCount();
}

void CustomThrowControl::OnDestroy() {
    if (oc::ThrowManager* t = throwManager.get()) t->onThrow.Unsubscribe(this, &CustomThrowControl::OnThrow);
    if (oc::Button* b = throwBtn.get()) b->onClick.Unsubscribe(this, &CustomThrowControl::OnThrowBtnClick);
}

void CustomThrowControl::OnThrow(oc::Object*) { LogCount(); }

void CustomThrowControl::LogCount() {
    oc::ThrowManager* t = throwManager.get();
    if (!t) return;
    oc::Log::Info("Throwables left: {}", t->currentAmount());
    if (oc::Label* l = countLabel.get()) l->SetText(std::to_string(t->currentAmount()));
}

void CustomThrowControl::OnThrowBtnClick() {
    oc::ThrowManager* t = throwManager.get();
    if (!t) return;
    // Nothing else listens to the button: with throwables left this is the throw itself.
    if (t->currentAmount() > 0) {
        t->Throw();
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    oc::Ref<CustomThrowControl> self(this);
    Marlin::MarlinAdManager::ShowAdsReward(
        [self](int reward) {
            if (CustomThrowControl* c = self.get()) c->SendReward(reward);
        },
        kRefillPlacement, true);
}

void CustomThrowControl::SendReward(int reward) {
    if (reward != 1) return;
    if (oc::ThrowManager* t = throwManager.get()) {
        // Without a throwObject the manager's current throwable is handed back, so the kind stays
        // the same.
        t->SetThrowable(throwObject ? throwObject.get() : t->throwable.get(), kRefillAmount);
        LogCount();
    }
}
