#pragma once
// A storm cell that enters 30 m beyond the event point and drifts toward the player's side
// for `duration` seconds of game time. It strikes at once and then every strikeInterval
// seconds: a random damage receiver among the colliders on targetLayer inside the box of
// half-size halfExtend around it, or, when there is none, a random spot under it. The bolt is
// a pooled effect (its damage is the effect's content). A strike allocates nothing.

#include <array>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/world_events/WorldEvent.h"

class ParticleElement;

class LightningStrikeEvent : public WorldEvent {
    OC_COMPONENT(LightningStrikeEvent)
public:
    static constexpr int kMaxVictims = 30;
    // Metres beyond the event point where the storm appears.
    static constexpr float kEntryDistance = 30;
    // Height of the out-of-the-way spot where the storm is shown before it is placed.
    static constexpr float kShowHeight = 100;

    oc::Vec2 strikeInterval{1.5f, 3};  // seconds of game time between strikes
    float duration = 20;               // seconds of game time
    float speed = 3;                   // metres per second
    oc::Ref<ParticleElement> lightningBolt;
    std::vector<std::string> targetLayer;  // layer names searched for targets
    oc::Vec3 halfExtend{20, 30, 20};       // metres
    // Scratch for the target search, made once; read only during a strike.
    std::array<oc::Collider*, kMaxVictims> victims{};
    double strikeTime = 0;
    double activeTime = 0;

    static void DeclareFields(oc::Fields<LightningStrikeEvent>& f);

    void Activate(const oc::Vec3& position) override;
    void Deactivate() override;
    void OnUpdate() override;

    // One strike now; where the bolt went (its position), or the storm's spot when there is no
    // bolt to show.
    oc::Vec3 Strike();

private:
    std::uint32_t TargetMask();
    oc::Vec3 ShowBolt(const oc::Vec3& at);
    std::uint32_t mask_ = 0;
    bool maskReady_ = false;
};
