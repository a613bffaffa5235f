/*
 * Relays the health component's events to the character's own events and hooks, from creation
 * until destruction. Without health nothing is subscribed and isDead stays true, which stops
 * derived controllers from acting.
 */
#include "platform/character/CharacterCore.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace oc {

void CharacterCore::OnCreate() {
    if (!health) health = GetComponent<HealthComponent>();
    if (!health) {
        Log::Warning("{}: {} needs a HealthComponent on the same object; it counts as dead", object().name(),
                     typeName());
        return;
    }
    startToken_ = health->onStartReceiveDamage.Subscribe([this](const DamageRecord& d) { HandleStart(d); });
    receivedToken_ = health->onReceiveDamage.Subscribe([this](const DamageRecord& d) { HandleReceived(d); });
    deadToken_ = health->onDead.Subscribe([this](Object* o) { HandleDead(o); });
}

// Health may already be gone here, in which case there is nothing to unsubscribe from.
void CharacterCore::OnDestroy() {
    if (HealthComponent* h = health.get()) {
        h->onStartReceiveDamage.Unsubscribe(startToken_);
        h->onReceiveDamage.Unsubscribe(receivedToken_);
        h->onDead.Unsubscribe(deadToken_);
    }
}

void CharacterCore::HandleReceived(const DamageRecord& d) {
    // A killing blow knocks down through the death handler, once.
    if (d.activeRagdoll && !isDead()) onActiveRagdoll.Raise(&d);
}

// The hook runs first, so listeners find the derived class already reset. The null record marks a
// knockdown caused by death.
void CharacterCore::HandleDead(Object* o) {
    OnCharacterDead();
    onDead.Raise(o);
    onActiveRagdoll.Raise(nullptr);
}

void CharacterCore::EnableRagdoll() {
    // Repeated calls do nothing, so OnRagdollChanged runs once per actual change.
    if (ragdolled) return;
    ragdolled = true;
    OnRagdollChanged(true);
}

void CharacterCore::ResetRagdoll() {
    if (!ragdolled) return;
    ragdolled = false;
    OnRagdollChanged(false);
}

}  // namespace oc
