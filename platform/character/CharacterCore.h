#pragma once
// CharacterCore: what the player's controller and the AI controller share — the link to the
// health component on the same object, the damage and death events seen through the
// character, and the ragdoll state. Not registered by itself.
//
// A blow that asks for a ragdoll (activeRagdoll) or kills raises onActiveRagdoll after the
// health took it; a ragdoll component answers with EnableRagdoll and later ResetRagdoll.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/ICharacter.h"

namespace oc {

class CharacterCore : public Component, public ICharacter {
public:
    // Before a blow is applied (the character may be immortal: it is raised anyway).
    Event<const DamageRecord&> onStartReceiveDamage;
    Event<Object*> onDead;
    Event<const DamageRecord*> onActiveRagdoll;

private:
    EventToken startToken_ = 0, receivedToken_ = 0, deadToken_ = 0;

public:
    // Last, so that a derived class's per-step fields follow them (every step reads both).
    Ref<HealthComponent> health;  // found on the same object when not set
    bool ragdolled = false;

    float currentHealth() const override { return health ? health->currentHealth : 0.0f; }
    float maxHealth() const { return health ? health->maxHealth : 0.0f; }
    bool isDead() const override { return !health || health->isDead(); }
    // Hurts the character through its health (vehicles, kill zones).
    void TakeDamage(const DamageRecord& damage) {
        if (HealthComponent* h = health.get()) h->TakeDamage(damage);
    }
    bool isRagdolled() const override { return ragdolled; }
    void EnableRagdoll() override;
    void ResetRagdoll() override;
    Event<const DamageRecord*>& activeRagdollEvent() override { return onActiveRagdoll; }

    void OnCreate() override;
    void OnDestroy() override;

    static void DeclareFields(Fields<CharacterCore> f) { f.Add("health", &CharacterCore::health); }

protected:
    virtual void OnRagdollChanged(bool /*down*/) {}
    virtual void OnCharacterDead() {}

private:
    void HandleStart(const DamageRecord& d) { onStartReceiveDamage.Raise(d); }
    void HandleReceived(const DamageRecord& d);
    void HandleDead(Object* o);
};

}  // namespace oc
