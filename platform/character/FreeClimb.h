#pragma once
// FreeClimb: climbing walls. A surface is in reach when a ray from chest height along the
// character's facing meets, within reachDistance, a collider whose object is tagged
// climbableTag (on climbLayers). StartClimb only begins with such a surface in reach: it
// takes the body off the controller (disabled, no gravity), faces the wall and raises
// onEnterClimb. While climbing, the controller's input moves the body up/down (z) and sideways
// (x) along the wall at climbSpeed × baseSpeed; climbing past the top pulls the body up onto
// it, and climbing down onto the ground lets go. EndClimb(quickReset) lets go at once and
// refuses a new climb for quickReset seconds of game time.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"
#include "platform/character/CharacterController.h"

namespace oc {


class FreeClimb : public Component {
    OC_COMPONENT(FreeClimb)
public:
    int climbSpeed = 1;            // × baseSpeed (set per body)
    float baseSpeed = 2;           // metres per second
    std::string climbableTag = "Climbable";
    std::vector<std::string> climbLayers;  // empty: every raycast layer
    float reachDistance = 0.9f;    // metres from the body's centre line
    float chestHeight = 1.2f;      // metres above the feet
    float wallGap = 0.4f;          // metres kept between the centre line and the wall
    Ref<CharacterController> controller;  // the same object's when not set

    bool isClimbing = false;

    Event<> onEnterClimb;
    Event<> onExitClimb;

    // Whether a climbable surface is in reach now (and not blocked by a quick reset).
    bool CanClimb();
    bool climbableInReach() { return CanClimb(); }
    bool StartClimb();
    void EndClimb(float quickReset = 0);
    const Vec3& wallNormal() const { return normal_; }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    static void DeclareFields(Fields<FreeClimb>& f) {
        f.Add("climbSpeed", &FreeClimb::climbSpeed);
        f.Add("baseSpeed", &FreeClimb::baseSpeed);
        f.Add("climbableTag", &FreeClimb::climbableTag);
        f.Add("climbLayers", &FreeClimb::climbLayers);
        f.Add("reachDistance", &FreeClimb::reachDistance);
        f.Add("chestHeight", &FreeClimb::chestHeight);
        f.Add("wallGap", &FreeClimb::wallGap);
        f.Add("controller", &FreeClimb::controller);
    }

private:
    bool Probe(const Vec3& from, const Vec3& dir, RaycastHit& hit);
    Rigidbody* body() const;
    std::uint32_t mask_ = ~0u;
    double blockedUntil_ = -1;
    Vec3 normal_{0, 0, -1};
    std::vector<RaycastHit> scratch_;
};

}  // namespace oc
