/*
 * Polls input on update and, on a key press or a new touch, hides the card and resumes the stage.
 */
#include "game/core/TutorialPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "game/core/ExtraStageManager.h"

OC_REGISTER_COMPONENT(TutorialPanel)

void TutorialPanel::OnUpdate() {
    const oc::InputSystem* input = engine().system<oc::InputSystem>();
    if (!input) return;
    const auto& touches = input->touches();
    // Only a touch in its Began phase counts, so a finger already resting on the screen does not
    // dismiss the card.
    const bool tapped = std::any_of(touches.begin(), touches.end(),
                                    [](const oc::Touch& t) { return t.phase == oc::TouchPhase::Began; });
    if (input->anyKeyDown() || tapped) Dismiss();
}

void TutorialPanel::Dismiss() {
    object().SetActive(false);
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->ResumeStage();
}
