/*
 * Ties a modal screen to the active state of the card's object: enabling opens the screen,
 * disabling closes it. Input therefore only has to deactivate the object, and the pause ends
 * through OnDisable.
 */
#include "game/core/TutorialPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/core/ScreenManager.h"

OC_REGISTER_COMPONENT(TutorialPanel)

void TutorialPanel::OnUpdate() {
    const oc::InputSystem* input = engine().system<oc::InputSystem>();
    if (!input) return;
    const auto& touches = input->touches();
    // Only a touch that begins this frame counts, so a finger already resting on the display does
    // not dismiss the card.
    const bool tapped = std::any_of(touches.begin(), touches.end(),
                                    [](const oc::Touch& t) { return t.phase == oc::TouchPhase::Began; });
    if (input->anyKeyDown() || tapped) Dismiss();
}

void TutorialPanel::OnEnable() {
    // Play waits under the card until it is dismissed; its own card is the way on.
    ScreenManager* screens = ScreenManager::Instance();
    screens->Open({object().name(), &object(), true, screens->AnswerList({{"continue", GetComponentInChildren<oc::Button>(true)}})});
}

void TutorialPanel::OnDisable() {
    // Instance() would create a manager if none were left, merely to close nothing.
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(object().name());
}

void TutorialPanel::Dismiss() { object().SetActive(false); }
