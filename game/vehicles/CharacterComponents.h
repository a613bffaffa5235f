#pragma once
// The player's parts that are switched off while it drives and on again on foot. Set on the
// player template; a part left unset is taken from the player object at creation. The
// controller, its input and the body's physics are not switched here: the seat is a movement
// mode of the player's movement owner.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"

namespace oc {
class Collider;
class ControllerInput;
class FreeClimb;
class NavMeshObstacle;
class Rigidbody;
}  // namespace oc
class ExtraPlayerControl;
class PlayerMovement;
class TargetDetector;

struct CharacterComponents {
    oc::Ref<oc::Rigidbody> myRigidbody;
    oc::Ref<oc::Collider> myCollider;
    oc::Ref<oc::NavMeshObstacle> myNavMeshObstacle;
    oc::Ref<oc::ControllerInput> playerControl;
    oc::Ref<TargetDetector> detector;
    oc::Ref<oc::FreeClimb> freeClimb;
    oc::Ref<ExtraPlayerControl> extraPlayerControl;
    // The player's movement owner: the seat is a movement mode, asked for here.
    oc::Ref<PlayerMovement> movement;

    static void DeclareFields(oc::Fields<CharacterComponents>& f);
    // Fills what is unset from the player object (the detector also among inactive children).
    void FillFrom(oc::Object& player);
};
