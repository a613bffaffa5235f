/*
 * Shows or hides a quest step and reports how it ended; both events are raised before Deactivate,
 * which drops their subscribers.
 */
#include "game/quests/QuestPointBase.h"

#include "engine/core/Object.h"

OC_REGISTER_COMPONENT(QuestPointBase)

void QuestPointBase::Activate() {
    if (isActivated) Deactivate();
    object().SetActive(true);
    isActivated = true;
}

void QuestPointBase::Deactivate() {
    // While the object is being destroyed, the flag and the subscribers stay as they are.
    if (object().isDestroying()) return;
    isActivated = false;
    object().SetActive(false);
    Completed.Clear();
    Failed.Clear();
}

void QuestPointBase::Complete() {
    Completed.Raise();
    Deactivate();
}

void QuestPointBase::Fail() {
    Failed.Raise();
    Deactivate();
}
