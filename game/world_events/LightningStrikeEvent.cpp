/*
 * Moves a strike volume in a straight line towards where the player was at activation, dropping
 * bolts at random intervals until its time is up. Activate sets the deadlines and heading,
 * OnUpdate checks them and moves the object, and Strike picks a target for ShowBolt. Strike only
 * places the pooled effect and applies no damage itself.
 */
#include "game/world_events/LightningStrikeEvent.h"

#include <span>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"

OC_REGISTER_COMPONENT(LightningStrikeEvent)

void LightningStrikeEvent::DeclareFields(oc::Fields<LightningStrikeEvent>& f) {
    f.AddBase<WorldEvent>();
    f.Add("strikeInterval", &LightningStrikeEvent::strikeInterval);
    f.Add("duration", &LightningStrikeEvent::duration);
    f.Add("speed", &LightningStrikeEvent::speed);
    f.Add("lightningBolt", &LightningStrikeEvent::lightningBolt);
    f.Add("targetLayer", &LightningStrikeEvent::targetLayer);
    f.Add("halfExtend", &LightningStrikeEvent::halfExtend);
}

void LightningStrikeEvent::Activate(const oc::Vec3& position) {
    // Due at once, so the first bolt falls on the first update whose time is later than this. Both
    // times are absolute points on the Now() clock.
    strikeTime = Now();
    activeTime = Now() + duration;
    const oc::Vec3 d = DirectionToPlayer(position);
    oc::Transform& t = transform();
    t.SetRotation(oc::LookRotation(d));
    // Shown out of the way first, so nothing on the way touches its volumes.
    t.SetPosition(oc::Vec3(0, kShowHeight, 0));
    object().SetActive(true);
    // Starting behind the event point along the heading makes the volume pass over that point
    // after kEntryDistance / speed seconds.
    t.SetPosition(position - d * kEntryDistance);
}

void LightningStrikeEvent::Deactivate() { object().SetActive(false); }

void LightningStrikeEvent::OnUpdate() {
    const double now = Now();
    // The end is tested before the strike, so no bolt falls on an update past the duration.
    if (activeTime < now) {
        Deactivate();
        return;
    }
    if (strikeTime < now) {
        Strike();
        // Counted from now and not from the missed deadline, so a long frame does not cause a
        // burst of catch-up strikes.
        strikeTime = now + engine().random().Range(strikeInterval.x, strikeInterval.y);
    }
    oc::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (speed * static_cast<float>(engine().time().deltaTime())));
}

std::uint32_t LightningStrikeEvent::TargetMask() {
    if (!maskReady_) {
        mask_ = oc::character::MaskFromNames(engine(), targetLayer, object().name());
        maskReady_ = true;
    }
    return mask_;
}

oc::Vec3 LightningStrikeEvent::Strike() {
    const oc::Vec3 center = transform().position();
    oc::Random& random = engine().random();
    // The box stays aligned with the world axes whatever the heading, so halfExtend.x is always
    // measured along world x.
    const int n = oc::Physics::Instance().OverlapBox(center, halfExtend, std::span<oc::Collider*>(victims),
                                                      oc::Quat(1, 0, 0, 0), TargetMask());
    // Tried in random order; each one looked at is swapped out of the range still to draw from.
    for (int k = n - 1; k >= 0; --k) {
        const int c = random.Range(0, k);
        oc::Collider* victim = victims[static_cast<std::size_t>(c)];
        // Colliders without a damage receiver, such as scenery on a target layer, are passed over;
        // the first receiver found takes the bolt at its own position.
        if (oc::IDamageReceiver* receiver = victim ? oc::IDamageReceiver::Find(victim->object()) : nullptr)
            return ShowBolt(oc::IDamageReceiver::AsComponent(receiver)->transform().position());
        std::swap(victims[static_cast<std::size_t>(c)], victims[static_cast<std::size_t>(k)]);
    }
    // With no receiver in the box the bolt still falls, at a random point within halfExtend.x of
    // the centre and at the volume's own height.
    const oc::Vec2 disc = random.InsideUnitCircle() * halfExtend.x;
    return ShowBolt(center + oc::Vec3(disc.x, 0, disc.y));
}

oc::Vec3 LightningStrikeEvent::ShowBolt(const oc::Vec3& at) {
    // With no effect or no pool nothing is shown, yet the chosen point is still returned.
    SimpleParticleManager* pool = lightningBolt ? SimpleParticleManager::Instance() : nullptr;
    if (pool) pool->Get(*lightningBolt)->transform().SetPosition(at);
    return at;
}
