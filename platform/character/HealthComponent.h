#pragma once
// HealthComponent: current and maximum health of a character and the damage it takes.
//
// TakeDamage raises, in order: onStartReceiveDamage (always, also when immortal, so hit
// feedback can run), then — unless immortal — the change (onChangeHealth with the new value),
// onReceiveDamage, and onDead with the dead object when health reached 0. A dead character
// takes no more damage and raises nothing.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/character/IDamageReceiver.h"

namespace oc {

class HealthComponent : public Component, public IDamageReceiver {
    OC_COMPONENT(HealthComponent)
public:
    float maxHealth = 100;
    float currentHealth = 100;
    bool isImmortal = false;
    // Points taken off each blow that does not ignore defence (never below 0).
    int defence = 0;

    Event<const DamageRecord&> onStartReceiveDamage;
    Event<const DamageRecord&> onReceiveDamage;
    Event<Object*> onDead;
    Event<float> onChangeHealth;

    bool isDead() const { return currentHealth <= 0; }
    // Adds health to a living character, up to the maximum.
    void AddHealth(float amount);
    // Sets health to value (clamped to [0, maximum]); raising it above 0 revives.
    void ChangeHealth(float value);
    void TakeDamage(const DamageRecord& damage) override;
    Event<const DamageRecord&>* startReceiveDamageEvent() override { return &onStartReceiveDamage; }
    Event<const DamageRecord&>* receiveDamageEvent() override { return &onReceiveDamage; }

    void OnCreate() override;

    static void DeclareFields(Fields<HealthComponent>& f) {
        f.Add("maxHealth", &HealthComponent::maxHealth);
        f.Add("currentHealth", &HealthComponent::currentHealth);
        f.Add("isImmortal", &HealthComponent::isImmortal);
        f.Add("defence", &HealthComponent::defence);
    }
};

}  // namespace oc
