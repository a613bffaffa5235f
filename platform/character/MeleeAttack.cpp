/*
 * Turns one attack into damage for the receivers around a point in front of the character. The
 * overlapped colliders are reduced to distinct receivers, each gets its own damage record, and the
 * number hit is then raised and returned.
 */
#include "platform/character/MeleeAttack.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"

namespace oc {

OC_REGISTER_COMPONENT(MeleeAttack)

void MeleeAttack::OnCreate() { mask_ = character::MaskFromNames(engine(), hitLayers, object().name()); }

// The small tolerance keeps rounding in the time difference from refusing an attack due exactly
// now.
bool MeleeAttack::IsReady() const { return engine().time().time() - last_ >= interval - 1e-9; }

int MeleeAttack::Attack() {
    if (!IsReady()) return -1;
    // Set before anything is hit, so a miss also costs the full interval.
    last_ = engine().time().time();
    Physics* ph = engine().system<Physics>();
    if (!ph) return 0;
    const Vec3 fwd = transform().forward();
    const Vec3 centre = transform().position() + kUp * height + fwd * reach;
    std::array<Collider*, 32> found{};
    const int n = ph->OverlapSphere(centre, radius, found, mask_, QueryTriggerInteraction::Ignore);
    const Object* self = &transform().root().object();
    std::array<IDamageReceiver*, 32> done{};
    int hits = 0;
    for (int i = 0; i < n; ++i) {
        if (character::IsPartOf(*found[i], self)) continue;
        IDamageReceiver* r = IDamageReceiver::Find(found[i]->object());
        // Only the first hits entries of done are filled; a receiver with several colliders is
        // struck through the first one found.
        if (!r || std::find(done.begin(), done.begin() + hits, r) != done.begin() + hits) continue;
        done[hits++] = r;
        DamageRecord d;
        d.damageValue = damage;
        d.sender = &object();
        d.hitPosition = found[i]->ClosestPoint(centre);
        d.force = fwd * force;
        d.activeRagdoll = activeRagdoll;
        d.senselessTime = senselessTime;
        r->TakeDamage(d);
    }
    onAttack.Raise(hits);
    return hits;
}

}  // namespace oc
