/*
 * Pays the pickup's amount into the profile, then lets ExtraCollectible do the rest of the
 * collecting.
 */
#include "game/core/MoneyCollectible.h"

#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(MoneyCollectible)

void MoneyCollectible::Active(oc::Object* player) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    profile->AddMoney(amount, CurrencyCause::Pickup);
    ExtraCollectible::Active(player);
}
