/*
 * Turns a click into the stage's reset window, leaving the current screen alone when there is no
 * window to show.
 */
#include "game/quests/MissionResetButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/quests/MissionResetUI.h"
#include "game/quests/QuestSelectionUI.h"
#include "game/quests/QuestUIControl.h"

OC_REGISTER_COMPONENT(MissionResetButton)

void MissionResetButton::OnCreate() {
    if (auto* button = GetComponent<oc::Button>()) click_ = button->onClick.Subscribe([this] { Press(); });
}

void MissionResetButton::OnDestroy() {
    // The handler captures this component, so it is removed by its token before the component
    // goes.
    if (auto* button = GetComponent<oc::Button>()) button->onClick.Unsubscribe(click_);
}

void MissionResetButton::Press() {
    MissionResetUI* window = MissionResetUI::OfStage();
    if (!window) {
        oc::Log::Info("MissionResetButton: this stage's ads panel has no missionResetUI; the button does nothing");
        return;
    }
    // Comes after the window check: otherwise the offer screen would close with nothing to replace
    // it.
    if (GetComponentInParent<QuestSelectionUI>(true))
        if (QuestUIControl* hud = GetComponentInParent<QuestUIControl>(true)) hud->Close();
    window->Show();
}
