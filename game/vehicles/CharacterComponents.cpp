/*
 * Binds the player's parts for the ride code: references set in the template win, and FillFrom
 * looks up the rest on the player object. A part found neither way stays null, so users must test
 * each one before switching it.
 */
#include "game/vehicles/CharacterComponents.h"

#include "engine/core/Object.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/PlayerMovement.h"
#include "game/player/TargetDetector.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/FreeClimb.h"

void CharacterComponents::DeclareFields(oc::Fields<CharacterComponents>& f) {
    f.Add("myRigidbody", &CharacterComponents::myRigidbody);
    f.Add("myCollider", &CharacterComponents::myCollider);
    f.Add("myNavMeshObstacle", &CharacterComponents::myNavMeshObstacle);
    f.Add("playerControl", &CharacterComponents::playerControl);
    f.Add("detector", &CharacterComponents::detector);
    f.Add("freeClimb", &CharacterComponents::freeClimb);
    f.Add("extraPlayerControl", &CharacterComponents::extraPlayerControl);
}

void CharacterComponents::FillFrom(oc::Object& player) {
    if (!myRigidbody) myRigidbody = player.GetComponent<oc::Rigidbody>();
    if (!myCollider) myCollider = player.GetComponent<oc::Collider>();
    if (!myNavMeshObstacle) myNavMeshObstacle = player.GetComponent<oc::NavMeshObstacle>();
    if (!playerControl) playerControl = player.GetComponent<oc::ControllerInput>();
    // The detector is switched through its whole object, so it may be inactive at this moment and
    // a search of active children alone would miss it.
    if (!detector) detector = player.GetComponentInChildren<TargetDetector>(true);
    if (!freeClimb) freeClimb = player.GetComponent<oc::FreeClimb>();
    if (!extraPlayerControl) extraPlayerControl = player.GetComponent<ExtraPlayerControl>();
    // Not a declared field, so the template cannot set it. On returns a reference, so it is set
    // from here on.
    if (!movement) movement = &PlayerMovement::On(player);
}
