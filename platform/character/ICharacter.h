#pragma once
// ICharacter: what a ragdoll needs of the character it belongs to (the player's controller and
// the AI controller implement it).
//
// The character raises activeRagdollEvent when a blow asks for a knock-down (or it dies);
// the ragdoll then calls EnableRagdoll, which stops the character's own motion, and later
// ResetRagdoll, which gives it back.

#include "engine/core/Event.h"
#include "platform/character/DamageRecord.h"

namespace oc {

class ICharacter {
public:
    virtual ~ICharacter() = default;
    virtual float currentHealth() const = 0;
    virtual bool isDead() const = 0;
    virtual bool isRagdolled() const = 0;
    virtual void EnableRagdoll() = 0;
    virtual void ResetRagdoll() = 0;
    // The record is null for a knock-down without a blow.
    virtual Event<const DamageRecord*>& activeRagdollEvent() = 0;
};

}  // namespace oc
