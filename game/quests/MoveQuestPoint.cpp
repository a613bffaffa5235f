/*
 * Completes a running step once a collider belonging to the player enters its trigger.
 */
#include "game/quests/MoveQuestPoint.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

OC_REGISTER_COMPONENT(MoveQuestPoint)

void MoveQuestPoint::OnTriggerEnter(oc::Collider& other) {
    if (!isActivated) return;
    // The tag is read from the root object, so colliders on child objects count too.
    if (other.transform().root().object().CompareTag(kPlayerTag)) Complete();
}
