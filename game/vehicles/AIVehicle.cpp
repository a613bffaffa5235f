/*
 * Turns the road graph and what the rays hit into throttle, steering and brake. OnUpdate clears
 * the frame's flags, lets ScanRays report obstacles, runs the reversing timers and sets the
 * outputs; only then does FollowNodes advance along the nodes and AimAtNextNode compute
 * targetAngle, so steering uses the angle of the frame before. waysActive makes a junction choose
 * its exit once, and wayMove tells which links to follow from there. MoveToNode and StopCustomAI
 * change that same route state from outside the frame loop.
 */
#include "game/vehicles/AIVehicle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/vehicles/WaysControl.h"

OC_REGISTER_COMPONENT(AIVehicle)

void AIVehicle::DeclareFields(oc::Fields<AIVehicle>& f) {
    f.Add("forwardSpeed", &AIVehicle::forwardSpeed);
    f.Add("steerSpeed", &AIVehicle::steerSpeed);
    f.Add("nextNodeDistance", &AIVehicle::nextNodeDistance);
    f.Add("rayCastLentgh", &AIVehicle::rayCastLentgh);
    f.Add("rayCastBackLentgh", &AIVehicle::rayCastBackLentgh);
    f.Add("rayCastAngle", &AIVehicle::rayCastAngle);
    f.Add("updateCD", &AIVehicle::updateCD);
    f.Add("raycastPoint", &AIVehicle::raycastPoint);
    f.Add("layerMask", &AIVehicle::layerMask);
    f.Add("horn", &AIVehicle::horn);
    f.Add("automaticGear", &AIVehicle::automaticGear);
    f.Add("neutralGear", &AIVehicle::neutralGear);
    f.Add("currentGear", &AIVehicle::currentGear);
    f.Add("motorRPM", &AIVehicle::motorRPM);
    f.Add("powerShift", &AIVehicle::powerShift);
    f.Add("waitingTime", &AIVehicle::waitingTime);
}

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * oc::Clamp01(t); }

float SmoothStep(float from, float to, float t) {
    t = oc::Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// An exit node's name read as a number; 0 when it is not one.
int NameNumber(const std::string& name) {
    // Only leading digits count, so "2b" reads as 2; a number too large for int reports an error
    // and also gives 0.
    int n = 0;
    const auto r = std::from_chars(name.data(), name.data() + name.size(), n);
    return r.ec == std::errc() ? n : 0;
}

float Distance(const Node* a, const Node* b) {
    return glm::distance(a->transform().position(), b->transform().position());
}

}  // namespace

void AIVehicle::setVehicleStatus(VehicleStatus s) {
    // The status is stored before the event, so a subscriber that asks vehicleStatus() already
    // gets the new value. AIActive is not touched here.
    status_ = s;
    StatusChanged.Raise(s);
}

oc::Transform& AIVehicle::RayOrigin() const {
    return raycastPoint ? raycastPoint->transform() : transform();
}

void AIVehicle::OnStart() {
    player = Node::TrafficPlayer();
    if (layerMask.empty()) {
        // Every raycast layer but the road nodes' trigger boxes, which lie on the lane itself.
        mask_ = oc::Physics::kDefaultRaycastLayers;
        // A negative index means the layer does not exist; shifting by it would be undefined, so
        // the mask then stays whole.
        if (const int nodes = engine().layers().NameToLayer("RoadNode"); nodes >= 0) mask_ &= ~(1u << nodes);
    } else {
        mask_ = engine().layers().GetMask(layerMask);
    }
    if (status_ == VehicleStatus::AI) {
        AIActive = true;
        // Seeds the road type for the stretch before the first junction; from there on RandomWay
        // sets it from the exit taken.
        if (currentNode && currentNode->mode == "OnWay") oneWay = true;
    } else {
        AIActive = false;
    }
}

void AIVehicle::OnUpdate() {
    if (!AIActive) return;
    const float dt = static_cast<float>(engine().time().deltaTime());

    // Once the delay has run out it stays at 0 and the rays are cast every frame. Until then L, R
    // and hit keep their zero values.
    if (updateCD > 0) updateCD -= dt;

    // These start afresh each frame because ScanRays and FollowNodes only set the flags or lower
    // the speed; without the reset one obstacle would hold the vehicle forever.
    AIBrake = false;
    trafficStop = false;
    currentFwdSpeed = forwardSpeed;
    if (raycastSteer != 0) raycastSteer = SmoothStep(raycastSteer, 0, 10 * dt);

    float L = 0, R = 0;
    bool hit = false;
    if (updateCD <= 0) {
        updateCD = 0;
        hit = ScanRays(L, R);
    }

    if (player && glm::distance(player->transform().position(), RayOrigin().position()) < kPlayerBrakeDistance)
        AIBrake = true;

    // Reversing runs in order: the honk pause, up to 3 s of braking while something is still hit,
    // then reverse throttle once stopTimer is exactly 3. A full second without a hit ends it, and
    // any hit restarts that second. The exact comparisons rely on MoveTowards stopping on its
    // target.
    if (RearGear) {
        if (waitingTime != 0) {
            waitingTime = oc::MoveTowards(waitingTime, 0, dt);
        } else if (hit) {
            if (stopTimer != 3) {
                stopTimer = oc::MoveTowards(stopTimer, 3, dt);
                AIBrake = true;
            }
            hittingTimer = 0;
        } else {
            hittingTimer = oc::MoveTowards(hittingTimer, 1, dt);
            if (hittingTimer == 1) {
                stopTimer = 0;
                RearGear = false;
            }
        }
    }

    // With forwardSpeed 1 the throttle is 0.02 forward and -0.01 in reverse. While the pause or
    // the braking phase lasts, stopTimer is below 3 and the throttle is 0.
    if (!AIBrake && !RearGear)
        AIAccel = currentFwdSpeed / 50;
    else
        AIAccel = stopTimer == 3 ? currentFwdSpeed / -100 : 0;

    raycastSteer = Lerp(raycastSteer, (L + R) * 50, 5 * dt);
    // The divisor changes sign once the reversing timer has started, because steering acts the
    // other way round when backing up. A targetAngle of 30 aims for 0.5 going forward and -0.75 in
    // reverse.
    AISteer = Lerp(AISteer, targetAngle / (stopTimer != 0 ? -40.0f : 60.0f), steerSpeed / 3);

    FollowNodes();
    // A red node is found after the throttle is set: hold the vehicle with the brake alone.
    if (trafficStop) AIAccel = 0;
    AimAtNextNode();
}

// Only hits change the outputs. Rays sharing a side write the same term, so the later ray wins: 3
// over 0 and 1 for L, 5 over 2 for R. A hit at 4 m gives L = 6 on the left or R = -6 on the right,
// so equal hits on both sides cancel.
bool AIVehicle::ScanRays(float& L, float& R) {
    struct RaySpec {
        float x, a, len;
    };
    static constexpr RaySpec kRays[6] = {{-1, -1, 7}, {0, 0, 10}, {1, 1, 7}, {-1, -3, 6}, {0, 0, 0}, {1, 3, 6}};
    auto& physics = *engine().system<oc::Physics>();
    const oc::Transform& origin = RayOrigin();
    const oc::Quat turn = origin.rotation();  // what TransformDirection asks for, once for all rays
    const oc::Mat4 place = origin.localToWorldMatrix();  // and TransformPoint
    bool any = false;
    for (int k = 0; k < 6; ++k) {
        const RaySpec& s = kRays[k];
        // The back ray's reach is negative for positive settings, so it finds nothing; a ray
        // with a negative reach is not cast.
        const float len = (k == 4 ? -rayCastBackLentgh : s.len) * rayCastLentgh;
        // Written as a negated test so that a NaN length is skipped as well.
        if (!(len >= 0)) continue;
        const oc::Vec3 from(place * oc::Vec4(s.x, 0, 0, 1.0f));
        // The sideways part is not scaled by rayCastLentgh, so longer rays fan out less. At
        // default settings ray 0 points (-1, 0, 7), about 8 degrees to the left, and ray 3 about
        // 27 degrees.
        const oc::Vec3 dir = turn * oc::Vec3(s.a * rayCastAngle, 0, len);
        oc::RaycastHit h;
        if (!physics.Raycast(from, dir, h, len, mask_)) continue;
        any = true;
        const float d = h.distance;
        switch (k) {
            case 0:
            case 3:
                if (vehicleSpeed > 10) currentFwdSpeed -= 1;
                L = 10 - d;
                if (d < 0.5f) StartBackingUp(0.5f, 1.0f);
                break;
            case 2:
            case 5:
                if (vehicleSpeed > 10) currentFwdSpeed -= 1;
                R = d - 10;
                if (d < 0.5f) StartBackingUp(0.5f, 1.0f);
                break;
            case 1:
                if (d < 5) StartBackingUp(0.75f, 1.5f);
                // A hit straight ahead favours no side, so a fixed term is used in place of a
                // distance.
                L = 5;
                break;
            case 4:
                if (vehicleSpeed > 0) AIBrake = true;
                break;
            default: break;
        }
    }
    return any;
}

void AIVehicle::StartBackingUp(float minPause, float maxPause) {
    // ScanRays may call this from several rays and on many frames in a row. The test makes the
    // pause and the horn happen once per episode, since RearGear stays set until the path has been
    // clear long enough.
    if (waitingTime == 0 && !RearGear) {
        waitingTime = engine().random().Range(minPause, maxPause);
        if (horn && engine().prefs().GetInt("SFX", 1) == 1) horn->Play();
    }
    RearGear = true;
}

void AIVehicle::FollowNodes() {
    if (Node* next = nextNode.get()) {
        const oc::Vec3 to = next->transform().position();
        const oc::Vec3 here = transform().position();
        oc::Vec3 road = currentNode ? to - currentNode->transform().position() : oc::Vec3(0);
        const float len = glm::length(road);
        // Distance is measured along the road, so the sideways lane offset does not delay the
        // change of node: 7 m ahead and 4 m aside is 8.1 m away but counts as 7, inside the
        // default 7.5. Without a usable road direction the plain distance serves.
        const float ahead = len > 1e-4f ? std::abs(glm::dot(to - here, road / len)) : glm::distance(to, here);
        if (ahead < nextNodeDistance && next != currentNode.get()) currentNode = next;
    }
    Node* node = currentNode.get();
    if (!node) return;

    // currentNode stays the junction until the chosen exit is reached. waysActive keeps later
    // frames from drawing again, and the early return leaves lastNode on the road the vehicle came
    // from, which RandomWay needs to exclude it.
    if (auto* junction = dynamic_cast<WaysControl*>(node)) {
        if (!waysActive) {
            nextNode = RandomWay(nextNode.get(), junction);
            waysActive = true;
        }
        return;
    }

    nodeComponenet = node;
    widthDistanceRefrash(node, false);

    // myStatue is the state of the exit by which the road was entered, so a node of the opposite
    // state lies at its far end: entered by "NextPoint", the vehicle obeys the light at
    // "PreviousPoint".
    const bool towardJunction = (node->nodeState == "NextPoint" && myStatue == "PreviousPoint") ||
                                (node->nodeState == "PreviousPoint" && myStatue == "NextPoint");
    if (towardJunction && node->trafficMode != TrafficMode::Go) {
        trafficStop = true;
        AIBrake = true;
        currentFwdSpeed = -1;
    }

    // Runs every frame on an ordinary node, so nextNode always follows from wayMove; whoever
    // changes one must change the other. Center leaves the route alone.
    if (wayMove == WayMove::Left) {
        lastNode = node;
        nextNode = node->previousNode;
    } else if (wayMove == WayMove::Right) {
        lastNode = node;
        nextNode = node->nextNode;
    }

    if (customAI && node == targetNode.get()) {
        // The claim is dropped before the event, so a handler may already claim the vehicle again.
        // Junctions return earlier and thus never count as an arrival.
        customAI = false;
        NodeReached.Raise();
        NodeReached.Clear();
    }
    waysActive = false;
}

void AIVehicle::AimAtNextNode() {
    if (!nextNode) return;
    const oc::Vec3 local = transform().InverseTransformPoint(nextNode->transform().position());
    // The offset is added in the vehicle's own space. A node at local x 0 and z 20 with
    // widthDistance 2 gives 5.7 degrees, plus rayCastAngle 1 makes 6.7. A node behind gives a
    // large angle, which the clamp limits.
    const float deg = glm::degrees(std::atan2(local.x + widthDistance, local.z)) + rayCastAngle;
    targetAngle = std::clamp(deg, -kMaxTargetAngle, kMaxTargetAngle);
}

Node* AIVehicle::RandomWay(Node* node, WaysControl* junction) {
    if (!junction) return node;
    wayActive = true;
    Node* answer = node;
    const int ways = std::clamp(junction->ways, 1, 4);
    if (ways == 1) {
        randomWays = 1;
    } else {
        bool any = false;
        // The draw below repeats until it finds a usable exit, so it may start only when at least
        // one exists.
        for (int k = 1; k <= ways; ++k)
            if (Node* e = junction->way(k); e && e != lastNode.get()) any = true;
        // Without an exit other than the way in, the vehicle keeps its next node.
        bool ideal = customAI;
        while (any) {
            const int k = ideal ? GetIdealWay(junction) : engine().random().Range(1, ways + 1);
            Node* exit = junction->way(k);
            if (!exit || exit == lastNode.get()) {
                ideal = false;  // the owner's choice is no way out: draw instead
                continue;
            }
            randomWays = k;
            oneWay = junction->wayMode(k) == 0;
            // The exit's name decides the direction: 2 or more follows previousNode links, while 1
            // or a name that is no number follows nextNode links.
            wayMove = NameNumber(exit->name()) >= 2 ? WayMove::Left : WayMove::Right;
            answer = exit;
            myStatue = exit->nodeState;
            break;
        }
    }
    // Makes the stored width differ from the node's, so a new offset is drawn even on a one-way
    // road, where forced has no effect: 3 becomes 2.9, which no longer equals 3.
    maxWidthDistance -= 0.1f;
    if (Node* last = lastNode.get()) widthDistanceRefrash(last, true);
    wayActive = false;
    return answer;
}

int AIVehicle::GetIdealWay(WaysControl* junction) const {
    if (!junction || junction->ways < 2) return 1;
    int best = 1;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int k = 1; k <= std::min(junction->ways, 4); ++k) {
        Node* e = junction->way(k);
        if (!e || e == lastNode.get()) continue;
        const float d = targetNode ? Distance(e, targetNode.get()) : 0;
        // The strict comparison lets the lowest number win a tie; without a target every distance
        // is 0, so the first usable exit is taken. If none is usable the result is still 1, which
        // the caller has to check.
        if (!found || d < bestDistance) {
            best = k;
            bestDistance = d;
            found = true;
        }
    }
    return best;
}

void AIVehicle::widthDistanceRefrash(Node* node, bool forced) {
    if (!node) return;
    const float w = node->widthDistance;
    // One-way roads use the whole width, -w to w. On two-way roads a width of 4 draws from 1.5 to
    // 4, and a width of 1 always yields 1.5.
    if (oneWay) {
        if (maxWidthDistance != w) {
            maxWidthDistance = w;
            widthDistance = engine().random().Range(-w, w);
        }
        return;
    }
    minWidthDistance = kMinTwoWayOffset;
    // Compared with the clamped width, so a narrow node does not draw anew every frame.
    const float widest = std::max(w, kMinTwoWayOffset);
    if (maxWidthDistance != widest || forced) {
        maxWidthDistance = widest;
        widthDistance = engine().random().Range(kMinTwoWayOffset, widest);
    }
}

bool AIVehicle::MoveToNode(Node* node, int ID) {
    // The holder may call again with its own ID to change the target; a refused caller changes
    // nothing.
    if (customAI && currentID != ID) return false;
    targetNode = node;
    customAI = true;
    currentID = ID;
    Node* here = currentNode ? currentNode.get() : nodeComponenet.get();
    Node* last = nodeComponenet.get();
    // At a junction the exit choice does the routing, so only the claim is recorded. A null node
    // is accepted too and keeps the current route.
    if (!last || !here || here->IsJunction() || !node) return true;
    Node* ahead = last->nextNode.get();
    // The vehicle may turn round on the road. If it is 40 m from the target and the node ahead is
    // 30 m from it, it goes on; at 50 m it heads for the previous node, if there is one. lastNode
    // becomes the neighbour on the other side.
    if (ahead && Distance(ahead, node) < Distance(here, node)) {
        nextNode = ahead;
        wayMove = WayMove::Right;
        lastNode = last->previousNode;
    } else if (Node* behind = last->previousNode.get()) {
        nextNode = behind;
        wayMove = WayMove::Left;
        lastNode = last->nextNode;
    }
    return true;
}

void AIVehicle::StopCustomAI(int ID) {
    // The route itself stays as it is: the vehicle drives on and draws its exits at random again
    // from the next choice.
    if (ID != currentID) return;
    customAI = false;
    NodeReached.Clear();
}
