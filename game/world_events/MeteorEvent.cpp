/*
 * Runs a timed shower that drops pooled meteor effects around the player. Activate sets two
 * game-time deadlines, the end of the event and the first drop; OnUpdate compares both with the
 * clock, ending the event or calling Drop and drawing the next pause.
 */
#include "game/world_events/MeteorEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"

OC_REGISTER_COMPONENT(MeteorEvent)

void MeteorEvent::DeclareFields(oc::Fields<MeteorEvent>& f) {
    f.AddBase<WorldEvent>();
    f.Add("meteorPf", &MeteorEvent::meteorPf);
    f.Add("duration", &MeteorEvent::duration);
    f.Add("dropInterval", &MeteorEvent::dropInterval);
    f.Add("range", &MeteorEvent::range);
}

void MeteorEvent::Activate(const oc::Vec3& position) {
    transform().SetPosition(position);
    activeTime = Now() + duration;
    dropTime = Now() + engine().random().Range(dropInterval.x, dropInterval.y);
    object().SetActive(true);
}

void MeteorEvent::Deactivate() { object().SetActive(false); }

void MeteorEvent::OnUpdate() {
    const double now = Now();
    if (activeTime < now) {
        Deactivate();
        return;
    }
    if (dropTime < now) {
        oc::Vec3 impact;
        Drop(impact);
        // The pause counts from now, not from the missed deadline, so a long frame yields one
        // meteor instead of a burst. It is redrawn even when Drop found no player.
        dropTime = now + engine().random().Range(dropInterval.x, dropInterval.y);
    }
}

bool MeteorEvent::Drop(oc::Vec3& impact) {
    oc::Vec3 player;
    // Without a player, impact is left untouched.
    if (!PlayerPosition(player)) return false;
    const oc::Vec2 disc = engine().random().InsideUnitCircle() * range;
    impact = player + oc::Vec3(disc.x, 0, disc.y);
    oc::RaycastHit hit;
    // The ray starts 50 m above the player's height and reaches 50 m below it, so a roof is hit
    // before the street. Triggers are ignored, and a miss keeps the player's height.
    if (oc::Physics::Instance().Raycast(impact + oc::Vec3(0, kProbeHeight, 0), oc::Vec3(0, -1, 0), hit, kProbeLength,
                                        oc::Physics::kAllLayers, oc::QueryTriggerInteraction::Ignore))
        impact = hit.point;
    if (meteorPf)
        if (SimpleParticleManager* pool = SimpleParticleManager::Instance())
            pool->Get(*meteorPf)->transform().SetPosition(impact);
    return true;
}
