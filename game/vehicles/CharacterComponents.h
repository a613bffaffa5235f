#pragma once
// The player's parts that are switched off while it drives and on again on foot. Set on the
// player template; a part left unset is taken from the player object at creation.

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
class TargetDetector;

struct CharacterComponents {
    oc::Ref<oc::Rigidbody> myRigidbody;
    oc::Ref<oc::Collider> myCollider;
    oc::Ref<oc::NavMeshObstacle> myNavMeshObstacle;
    oc::Ref<oc::ControllerInput> playerControl;
    oc::Ref<TargetDetector> detector;
    oc::Ref<oc::FreeClimb> freeClimb;
    oc::Ref<ExtraPlayerControl> extraPlayerControl;

    static void DeclareFields(oc::Fields<CharacterComponents>& f);
    // Fills what is unset from the player object (the detector also among inactive children).
    void FillFrom(oc::Object& player);
};
