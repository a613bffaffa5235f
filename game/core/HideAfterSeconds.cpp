/*
 * Starts a countdown at each enabling and deactivates the object when it ends.
 */
#include "game/core/HideAfterSeconds.h"

#include "engine/core/Object.h"

OC_REGISTER_COMPONENT(HideAfterSeconds)

void HideAfterSeconds::OnEnable() { StartRoutine(Hide()); }

oc::Routine HideAfterSeconds::Hide() {
    co_await oc::WaitRealSeconds(seconds);
    object().SetActive(false);
}
