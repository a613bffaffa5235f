/*
 * Adds amount to the player's health if a HealthComponent is found, and runs the base pick-up
 * handling in either case.
 */
#include "game/core/HealingCollectible.h"

#include "platform/character/HealthComponent.h"

OC_REGISTER_COMPONENT(HealingCollectible)

void HealingCollectible::Active(oc::Object* player) {
    if (player)
        if (auto* health = player->GetComponent<oc::HealthComponent>()) health->AddHealth(static_cast<float>(amount));
    ExtraCollectible::Active(player);
}
