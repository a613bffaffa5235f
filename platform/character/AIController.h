#pragma once
// AIController: the body of a non-player character — health (through CharacterCore), a rigid
// body, movement along paths on the navigation mesh, the waypoint area it walks, and the
// target and danger its state machine acts on.
//
// onStartReceiveDamage (from CharacterCore) is the event raised when damage is about to be
// received; onDead carries the dead object. Movement runs each physics step: the body's
// horizontal velocity follows the path's corners at walk or run speed and it turns towards
// where it goes; gravity stays with physics. Without a rigid body the transform is moved.
// Disabled, dead or knocked down, it stands still.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/CharacterCore.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

namespace oc {



class AIController : public CharacterCore {
    OC_COMPONENT(AIController)
public:
    float walkSpeed = 1.6f;     // metres per second
    float runSpeed = 4.5f;
    float turnSpeed = 540;      // degrees per second
    float stoppingDistance = 0.4f;
    Ref<Rigidbody> body;        // the same object's when not set
    Ref<Object> currentTarget;

private:
    // Read by every step with the fields above and the health: kept next to them.
    std::vector<Vec3> path_;
    std::size_t corner_ = 0;
    bool run_ = false;

public:
    float navSampleDistance = 3; // metres searched for the mesh near a destination
    int areaMask = -1;          // navigation areas walked on; every area by default
    Ref<WaypointArea> waypointArea;
    Ref<Object> danger;         // last attacker
    Ref<Waypoint> currentWaypoint;

    // Plans a path to a world point; false when no path was found (the character stops).
    bool SetDestination(const Vec3& point, bool run = false);
    void Stop();
    bool isMoving() const { return !path_.empty(); }
    // Metres left along the path (0 when stopped).
    float remainingDistance() const;
    bool hasArrived() const { return path_.empty(); }
    const std::vector<Vec3>& path() const { return path_; }
    // Heads to the next waypoint of the area after the current one; false without an area.
    bool MoveToNextWaypoint(bool run = false);
    void SetWaypointArea(WaypointArea* area) { waypointArea = area; }
    void SetTarget(Object* target) { currentTarget = target; }
    void DropTarget() { currentTarget = nullptr; }
    // Turns to face a point on the horizontal plane, at most turnSpeed × seconds.
    void FaceTowards(const Vec3& point, float seconds);

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    static void DeclareFields(Fields<AIController>& f) {
        f.AddBase<CharacterCore>();
        f.Add("walkSpeed", &AIController::walkSpeed);
        f.Add("runSpeed", &AIController::runSpeed);
        f.Add("turnSpeed", &AIController::turnSpeed);
        f.Add("stoppingDistance", &AIController::stoppingDistance);
        f.Add("navSampleDistance", &AIController::navSampleDistance);
        f.Add("areaMask", &AIController::areaMask);
        f.Add("body", &AIController::body);
        f.Add("waypointArea", &AIController::waypointArea);
    }

protected:
    void OnRagdollChanged(bool down) override;
    void OnCharacterDead() override;

private:
    bool PlanPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& out);
    void Halt();
    NavMeshPath navPath_;
    Ref<Waypoint> previousWaypoint_;
};

}  // namespace oc
