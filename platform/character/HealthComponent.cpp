/*
 * Keeps health within [0, maxHealth] and tells listeners when it changes. Both a blow and a
 * directly set value store the new health before raising the change event, so handlers read the
 * current state, and the death event comes last.
 */
#include "platform/character/HealthComponent.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace oc {

OC_REGISTER_COMPONENT(HealthComponent)

void HealthComponent::OnCreate() {
    if (maxHealth <= 0) {
        Log::Warning("{}: maxHealth {} is not positive; using 100", object().name(), maxHealth);
        maxHealth = 100;
    }
    currentHealth = std::clamp(currentHealth, 0.0f, maxHealth);
}

void HealthComponent::AddHealth(float amount) {
    // A dead character gains nothing here; ChangeHealth is the call that revives.
    if (isDead() || amount <= 0) return;
    ChangeHealth(currentHealth + amount);
}

void HealthComponent::ChangeHealth(float value) {
    const float v = std::clamp(value, 0.0f, maxHealth);
    if (v == currentHealth) return;
    const bool wasAlive = !isDead();
    currentHealth = v;
    onChangeHealth.Raise(currentHealth);
    if (wasAlive && isDead()) onDead.Raise(&object());
}

void HealthComponent::TakeDamage(const DamageRecord& damage) {
    if (isDead()) return;
    onStartReceiveDamage.Raise(damage);
    // A handler may have destroyed or revived us; re-check.
    if (isImmortal || isDead()) return;
    // With defence 15 a blow of 20 costs 5, while a blow of 10 gives 0 and ends before health
    // changes.
    const int amount = damage.ignoreDefence ? damage.damageValue : std::max(0, damage.damageValue - defence);
    if (amount <= 0) return;
    currentHealth = std::max(0.0f, currentHealth - static_cast<float>(amount));
    onChangeHealth.Raise(currentHealth);
    onReceiveDamage.Raise(damage);
    if (isDead()) onDead.Raise(&object());
}

}  // namespace oc
