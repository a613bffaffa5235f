#include "game/core/GemCollectible.h"

#include "engine/core/Engine.h"
#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(GemCollectible)

void GemCollectible::Active(oc::Object* player) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    profile->SetGem(profile->Gem() + amount, CurrencyCause::Pickup);
    profile->RemoveGem(index);
    auto& prefs = engine().prefs();
    prefs.SetInt("GEM_COLLECTED", prefs.GetInt("GEM_COLLECTED") + 1);
    profile->SaveGame();
    ExtraCollectible::Active(player);
    engine().world().Destroy(&object());
}
