#pragma once
// A tornado that enters 70 m beyond the event point, on the far side from the player, and
// sweeps straight toward and past the player's side at `speed` for `duration` seconds of game
// time. Every rigid body whose collider enters its trigger volume (content, on this object
// with a kinematic body) is thrown up by lift / r metres per second, r being its distance in
// metres from the tornado's centre: bodies near the centre fly highest. A body is thrown once
// per pass, however many of its colliders (a car's hull, bumpers and wheels) enter.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "game/world_events/WorldEvent.h"

namespace oc {
class Rigidbody;
}

class TornadoEvent : public WorldEvent {
    OC_COMPONENT(TornadoEvent)
public:
    // Metres beyond the event point where the tornado appears.
    static constexpr float kEntryDistance = 70;
    // Bodies closer than this are thrown as if they stood this far (metres): at most
    // lift / 10 = 100 m/s, about 500 m up, which the maps' borders are built to hold.
    static constexpr float kMinLiftDistance = 10;

    float duration = 20;   // seconds of game time
    float speed = 8;       // metres per second
    float lift = 1000;     // metres per second at 1 m from the centre
    double activeTime = 0; // game time at which it ends

    TornadoEvent() { thrown_.reserve(kThrownRoom); }

    static void DeclareFields(oc::Fields<TornadoEvent>& f);

    void Activate(const oc::Vec3& position) override;
    void Deactivate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(oc::Collider& other) override;

private:
    // Room for the bodies of a busy street, made with the event, so a pass that throws more
    // than any before does not grow the list mid-play.
    static constexpr std::size_t kThrownRoom = 64;
    std::vector<oc::Ref<oc::Rigidbody>> thrown_;  // this pass
};
