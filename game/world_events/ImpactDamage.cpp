/*
 * Deals one delayed blast each time its object is enabled. OnEnable starts HitLater, which waits
 * and then calls Hit; Hit gathers colliders in a sphere and either damages the receiver behind
 * each or pushes a loose body. The scratch arrays and the layer mask are kept between blasts for
 * reuse.
 */
#include "game/world_events/ImpactDamage.h"

#include <algorithm>
#include <span>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/CharacterLayers.h"
#include "platform/character/IDamageReceiver.h"

OC_REGISTER_COMPONENT(ImpactDamage)

void ImpactDamage::DeclareFields(oc::Fields<ImpactDamage>& f) {
    f.Add("damage", &ImpactDamage::damage);
    f.Add("radius", &ImpactDamage::radius);
    f.Add("delay", &ImpactDamage::delay);
    f.Add("push", &ImpactDamage::push);
    f.Add("senselessTime", &ImpactDamage::senselessTime);
    f.Add("hitLayers", &ImpactDamage::hitLayers);
}

void ImpactDamage::OnEnable() { StartRoutine(HitLater()); }

oc::Routine ImpactDamage::HitLater() {
    co_await oc::WaitSeconds(delay);
    Hit();
}

std::uint32_t ImpactDamage::Mask() {
    if (!maskReady_) {
        // Resolved on first use and then kept, so changing hitLayers after the first hit has no
        // effect.
        mask_ = hitLayers.empty() ? oc::Physics::kAllLayers
                                  : oc::character::MaskFromNames(engine(), hitLayers, object().name());
        maskReady_ = true;
    }
    return mask_;
}

int ImpactDamage::Hit() {
    const oc::Vec3 at = transform().position();
    const int n = oc::Physics::Instance().OverlapSphere(at, radius, std::span<oc::Collider*>(found_), Mask(),
                                                         oc::QueryTriggerInteraction::Ignore);
    int hurt = 0;
    for (int i = 0; i < n; ++i) {
        oc::Object& o = found_[static_cast<std::size_t>(i)]->object();
        oc::IDamageReceiver* r = oc::IDamageReceiver::Find(o);
        if (!r) {
            // Loose bodies (crates, wrecks) are only pushed; receivers get the push with the blow.
            if (oc::Rigidbody* body = o.GetComponentInParent<oc::Rigidbody>(); body && push > 0)
                body->AddExplosionForce(push, at, radius, 0, oc::ForceMode::VelocityChange);
            continue;
        }
        // One character can own several colliders, so receivers already hurt are skipped. At most
        // one is added per collider, and hurt_ is as long as found_, so it cannot overflow.
        if (std::find(hurt_.begin(), hurt_.begin() + hurt, r) != hurt_.begin() + hurt) continue;
        hurt_[static_cast<std::size_t>(hurt++)] = r;
        oc::DamageRecord d;
        d.damageValue = damage;
        d.hitPosition = at;
        const oc::Vec3 away = oc::IDamageReceiver::AsComponent(r)->transform().position() - at;
        const oc::Vec3 flat(away.x, 0, away.z);
        // The blow is horizontal and equally strong anywhere in the radius: a receiver 3 m along x
        // and 4 m higher gets (10, 0, 0) with push 10. One directly above or below the centre has
        // no horizontal direction and is pushed upward.
        d.force = (glm::length(flat) > 1e-4f ? glm::normalize(flat) : oc::kUp) * push;
        d.activeRagdoll = senselessTime > 0;
        d.senselessTime = senselessTime;
        r->TakeDamage(d);
    }
    return hurt;
}
