/*
 * Both physics callbacks end in Hit, which fills in a copy of the configured damage record, so the
 * configured one stays unchanged between contacts.
 */
#include "game/player/DeathTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "platform/character/IDamageReceiver.h"

OC_REGISTER_COMPONENT(DeathTrigger)

void DeathTrigger::OnTriggerEnter(oc::Collider& other) {
    // Another volume reaching in (a detection sphere) is no body falling in.
    if (other.isTrigger) return;
    Hit(other.object());
}

void DeathTrigger::OnCollisionEnter(const oc::Collision& collision) {
    if (oc::Object* other = collision.gameObject()) Hit(*other);
}

void DeathTrigger::Hit(oc::Object& other) {
    oc::Log::Info("Death Triggered");
    oc::DamageRecord d = damage;
    d.sender = &object();
    // The victim's own position serves as the hit position, since the trigger callback brings no
    // contact point.
    d.hitPosition = other.transform().position();
    if (oc::IDamageReceiver* receiver = oc::IDamageReceiver::Find(other)) receiver->TakeDamage(d);
}
