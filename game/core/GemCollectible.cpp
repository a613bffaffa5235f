#include "game/core/GemCollectible.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(GemCollectible)

void GemCollectible::Active(oc::Object* player) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // The count goes to the preferences now, not at the frame's end, so that a crash never
    // separates it from the pick-up saved below.
    auto& prefs = engine().prefs();
    prefs.SetInt("GEM_COLLECTED", oc::SaturatingAdd(prefs.GetInt("GEM_COLLECTED"), 1));
    prefs.Save();
    profile->AddGem(amount, CurrencyCause::Pickup);
    profile->RemoveGem(index);
    profile->SaveGame();
    ExtraCollectible::Active(player);
    engine().world().Destroy(&object());
}
