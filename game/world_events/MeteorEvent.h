#pragma once
// A meteor shower around the player: for `duration` seconds of game time, every dropInterval
// seconds a meteor lands at a random spot within `range` metres of the player, on whatever is
// below that spot (or at the player's height over empty space). The impact is a pooled effect
// (its fall and damage are the effect's content). The meteors follow the player; the event's
// own position only places its object.

#include "engine/assets/TypeRegistry.h"
#include "game/world_events/WorldEvent.h"

class ParticleElement;

class MeteorEvent : public WorldEvent {
    OC_COMPONENT(MeteorEvent)
public:
    // The ground is looked for from this high above the sampled spot, this far down (metres).
    static constexpr float kProbeHeight = 50;
    static constexpr float kProbeLength = 100;

    oc::Ref<ParticleElement> meteorPf;
    float duration = 20;              // seconds of game time
    oc::Vec2 dropInterval{0.5f, 2};   // seconds of game time between meteors
    float range = 30;                 // metres around the player
    double dropTime = 0;
    double activeTime = 0;

    static void DeclareFields(oc::Fields<MeteorEvent>& f);

    void Activate(const oc::Vec3& position) override;
    void Deactivate() override;
    void OnUpdate() override;

    // Drops one meteor now and returns its impact point; false when there is no player.
    bool Drop(oc::Vec3& impact);
};
