/*
 * OnStart sets the fuse, and Explode does the rest in one pass: it gathers nearby colliders, finds
 * the receiver behind each, and sends it one damage record scaled by distance. Listeners of
 * onExplode hear of the blast after the damage is dealt and before the object is destroyed.
 */
#include "platform/character/Throwable.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"

namespace oc {

OC_REGISTER_COMPONENT(Throwable)

void Throwable::OnStart() { CallLater("Explode", fuseTime, [this] { Explode(); }); }

void Throwable::Explode() {
    // Explode can be called by hand as well as by the fuse, and must take effect once.
    if (exploded_) return;
    exploded_ = true;
    const Vec3 at = transform().position();
    if (Physics* ph = engine().system<Physics>()) {
        const std::uint32_t mask = character::MaskFromNames(engine(), hitLayers, object().name());
        std::array<Collider*, 64> found{};
        const int n = ph->OverlapSphere(at, radius, found, mask, QueryTriggerInteraction::Ignore);
        // A body with several colliders is hurt once, with distance measured to the first one
        // found.
        std::vector<IDamageReceiver*> done;
        const Object* thrower = sender ? &sender->transform().root().object() : nullptr;
        for (int i = 0; i < n; ++i) {
            if (character::IsPartOf(*found[i], thrower)) continue;  // the thrower is spared
            IDamageReceiver* r = IDamageReceiver::Find(found[i]->object());
            if (!r || std::find(done.begin(), done.end(), r) != done.end()) continue;
            done.push_back(r);
            const Vec3 p = found[i]->ClosestPoint(at);
            const float t = radius > 0 ? Clamp01(glm::length(p - at) / radius) : 0.0f;
            DamageRecord d;
            // With damage 80 and radius 5, a point 2.5 away gives t 0.5 and 60 damage.
            d.damageValue = static_cast<int>(static_cast<float>(damage) * (1.0f - 0.5f * t));
            d.sender = sender.get();
            d.hitPosition = p;
            const Vec3 away = p - at;
            // A hit point at the centre has no direction to normalize, so the push goes up.
            d.force = glm::length(away) > 1e-4f ? glm::normalize(away) * force : kUp * force;
            d.activeRagdoll = true;
            d.senselessTime = senselessTime;
            r->TakeDamage(d);
        }
    }
    onExplode.Raise(at);
    engine().world().Destroy(&object());
}

}  // namespace oc
