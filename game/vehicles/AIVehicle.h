#pragma once
// The traffic driver on each vehicle. It holds the vehicle's status (who drives it) and, while
// traffic drives, produces throttle, steering and brake for the vehicle physics, which reads
// AIAccel / AISteer / AIBrake while the status is AI and writes vehicleSpeed every step.
//
// Each frame (game time) the driver: feels ahead with six rays from raycastPoint (slowing for
// obstacles at the front corners, backing up after a honk when something is closer than 5 m
// straight ahead or 0.5 m at a corner), brakes within 5 m of the player, follows the road nodes
// (Right = along nextNode links, Left = along previousNode links, drawing a random exit at each
// junction but never the road it came from), brakes at a node whose junction light is not Go
// when it drives toward that junction, and steers at the next node offset sideways by
// widthDistance (two-way roads: 1.5 m up to the node's width to the right of the centre line).
// Whether it drives at all (AIActive) is decided once, at its first frame, from the status the
// spawner gave it.
//
// An owner (the police) may claim the vehicle with MoveToNode and an ID: the driver then picks
// at each junction the exit nearest to the target node and raises NodeReached once on arrival.
// Another owner's claim is refused until StopCustomAI or the arrival.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/VehicleStatus.h"

namespace oc {
class AudioSource;
}
class WaysControl;

class AIVehicle : public oc::Component {
    OC_COMPONENT(AIVehicle)
public:
    static constexpr float kPlayerBrakeDistance = 5;  // metres from raycastPoint
    static constexpr float kMaxTargetAngle = 65;      // degrees
    static constexpr float kMinTwoWayOffset = 1.5f;   // metres right of the centre line

    // Raised on every write of the status, with the new value.
    oc::Event<VehicleStatus> StatusChanged;
    // Raised once when an owner's target node is reached; its subscribers are then dropped.
    oc::Event<> NodeReached;

    // What a frame or a physics step does not read comes first; the fields every frame reads
    // follow together, and the physics' outputs end them beside the status, so a vehicle's
    // driver spans a few cache lines instead of most of its own.

    // --- tuning, read at the start or by others ---
    std::vector<std::string> layerMask;  // layer names the rays see; empty: every raycast layer but "RoadNode"
    oc::Ref<oc::AudioSource> horn;
    // Gear data shared with the physics.
    bool automaticGear = true, neutralGear = false;
    int currentGear = 0;
    float motorRPM = 0, powerShift = 0;

    // --- state, read at junctions and by owners ---
    int randomWays = 0;
    bool wayActive = false;
    int currentID = 0;
    oc::Ref<Node> targetNode;

    // --- tuning ---
    float forwardSpeed = 1;       // cruising throttle (output ÷ 50)
    float steerSpeed = 1;         // steering smoothing (÷ 3 per frame)
    float nextNodeDistance = 7.5f;  // metres along the road at which the next node is taken
    float rayCastLentgh = 1;      // scale of the ray lengths
    float rayCastBackLentgh = 1;  // length factor of the back ray
    float rayCastAngle = 1;       // sideways spread of the rays; also added to the steering angle
    float updateCD = 0;           // seconds before the first ray scan
    oc::Ref<oc::Object> raycastPoint;   // ray origin at the vehicle's front (the vehicle itself if unset)

    // --- state ---
    bool trafficStop = false;  // stopped at a red node this frame
    bool AIActive = true;
    bool oneWay = false;
    bool waysActive = false;
    bool RearGear = false;   // stuck and backing up
    bool customAI = false;
    WayMove wayMove = WayMove::Center;
    oc::Ref<Node> currentNode, lastNode, nextNode;
    std::string myStatue;  // direction state, "NextPoint" or "PreviousPoint"
    float widthDistance = 0, minWidthDistance = 0, maxWidthDistance = 0;
    float waitingTime = 0;   // honk pause before reversing, seconds
    float raycastSteer = 0;  // obstacle steer; computed, not steered by
    float currentFwdSpeed = 0;
    float stopTimer = 0;     // reverse ramp, 0 to 3 s
    float targetAngle = 0;   // degrees to the next node, within ±65
    float hittingTimer = 0;  // clear-path time while reversing, 0 to 1 s
    oc::Ref<oc::Object> player;
    oc::Ref<Node> nodeComponenet;  // last ordinary node visited

    // Outputs read by the vehicle physics while the status is AI (each step, with the status).
    float AIAccel = 0;  // throttle, negative = reverse
    float AISteer = 0;
    bool AIBrake = false;
    // Written by the vehicle physics: body speed × 2.7.
    float vehicleSpeed = 0;

    static void DeclareFields(oc::Fields<AIVehicle>& f);

    VehicleStatus vehicleStatus() const { return status_; }
    void setVehicleStatus(VehicleStatus s);

    // An owner claims the vehicle and routes it to node; false while another ID holds it.
    bool MoveToNode(Node* node, int ID);
    // Ends the claim of ID (nothing for another ID); NodeReached loses its subscribers.
    void StopCustomAI(int ID);
    // Draws a new lateral offset for node's width, unless the range is unchanged (and, on a
    // two-way road, not forced).
    void widthDistanceRefrash(Node* node, bool forced);
    // The exit to take at junction: never lastNode; node itself when the junction has a single
    // exit or no exit but the way the vehicle came. Sets wayMove, oneWay and myStatue.
    Node* RandomWay(Node* node, WaysControl* junction);
    // Owner routing: the exit (1 to ways), other than lastNode, nearest to targetNode.
    int GetIdealWay(WaysControl* junction) const;

    void OnStart() override;
    void OnUpdate() override;

private:
    // Casts the six rays; L and R are the side terms, the return value the hit flag.
    bool ScanRays(float& L, float& R);
    void StartBackingUp(float minPause, float maxPause);
    void FollowNodes();
    void AimAtNextNode();
    oc::Transform& RayOrigin() const;

    VehicleStatus status_ = VehicleStatus::Player;
    std::uint32_t mask_ = 0;
};
