#pragma once
// Turns a character into a physics ragdoll when the character asks for it (its
// activate-ragdoll event: a knock-down blow, or death), keeps it down for the blow's senseless
// time, and stands it up again 1.2 s of game time after that, once its health is above 0.
// A dead character stays down until it is revived.
//
// Set-up: root is the ragdoll skeleton's root bone (a descendant of the character), parts its
// body colliders; only parts with a rigid body of their own (not the character's) take part.
// Standing, the parts are disabled and their bodies kinematic; down, the reverse. While down
// with health left, the root bone lies under a scene-level holder ("<name>_RagdollHolder")
// so the body can fall on its own. Getting up puts the character where the body lies,
// upright and at the height it stood (an animated character's own body kept its footing),
// and the bones back in their rest pose. The parts' layer stops colliding with the
// character's, whose collider they sit inside. A knock-down that comes while the stand-up
// is scheduled starts a new period and replaces that stand-up. Moving the character (the
// respawn) takes a body that lies apart along with it.

#include <utility>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace oc {
class Animator;
class Collider;
class ICharacter;
class Rigidbody;
struct DamageRecord;
}  // namespace oc

class CustomRagdoll : public oc::Component {
    OC_COMPONENT(CustomRagdoll)
public:
    static constexpr double kStandUpDelay = 1.2;  // seconds of game time
    static constexpr const char* kResetStayCall = "ResetStayRagdolled";

    // --- template values ---
    oc::Ref<oc::Object> root;
    std::vector<oc::Ref<oc::Collider>> parts;

    // --- built at start ---
    std::vector<std::pair<oc::Ref<oc::Collider>, oc::Ref<oc::Rigidbody>>> validParts;
    bool activated = false;
    bool keepRagdolled = false;
    oc::Ref<oc::Component> iChar;  // the character interface's component
    oc::Ref<oc::Animator> animator;
    oc::Ref<oc::Object> rootParent;
    oc::Quat rotDif{1, 0, 0, 0};
    oc::Vec3 posDif{0, 0, 0};
    oc::Ref<oc::Object> ragdollHolder;

    static void DeclareFields(oc::Fields<CustomRagdoll>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    // The character's activate-ragdoll event; damage may be null. Ignored while down.
    void ActiveRagdoll(const oc::DamageRecord* damage);
    // Stays down for time seconds of game time (restarts a running stay).
    void KeepRagdolled(float time);
    void ResetStayRagdolled() { keepRagdolled = false; }
    // The character was moved (placed, respawned) from the pose (fromPosition, fromRotation):
    // a body lying on its own goes along, so that it gets up where the character now is.
    void FollowCharacter(const oc::Vec3& fromPosition, const oc::Quat& fromRotation);

    oc::ICharacter* character() const;

private:
    oc::Routine StandUp(double wait);
    void DeactivateRagdoll();
    bool BodyLiesApart() const;
    // Nothing solid between where the character went down and where its body lies.
    bool ClearWay(const oc::Vec3& from, const oc::Vec3& to) const;

    bool setUp_ = false;
    oc::Ref<oc::Object> characterParent_;
    // The rest pose of the root bone and the parts, in their parents' space; the animator
    // would put them back, a rig without bone animation needs it done here.
    struct RestPose {
        oc::Ref<oc::Object> bone;
        oc::Vec3 position;
        oc::Quat rotation;
    };
    std::vector<RestPose> rest_;
    oc::EventToken ragdollToken_ = 0;
    // One stand-up at a time: a new knock-down before it ran replaces it.
    oc::RoutineHandle standUp_;
};
