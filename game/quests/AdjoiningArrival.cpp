/*
 * Applies a pending hand-over from the profile when the stage starts. OnStart copies and clears
 * the two values, places the player at once, and leaves the arrest gauge to a routine that ends
 * with the frame. The two parts are independent, so a gauge can be restored even when no player
 * was placed.
 */
#include "game/quests/AdjoiningArrival.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/AdjoiningPoint.h"
#include "game/quests/AdjoiningPointDestination.h"

OC_REGISTER_COMPONENT(AdjoiningArrival)

void AdjoiningArrival::OnStart() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    // The hand-over is for this arrival only, whatever this map makes of it.
    const int id = profile->adjoinDestinationID;
    const float gauge = profile->arrestGauge;
    // Cleared before use, so an early return in PlacePlayer cannot leave the values for a later
    // stage; -1 means nothing is pending.
    profile->adjoinDestinationID = -1;
    profile->arrestGauge = -1;
    if (id >= 0) PlacePlayer(id);
    if (gauge > AdjoiningPoint::kCarriedArrestGauge) StartRoutine(RestoreArrestGauge(gauge));
}

AdjoiningPointDestination* AdjoiningArrival::FindDestination(int id) const {
    // If markers share an ID, the first one the world returns is used.
    for (AdjoiningPointDestination* marker : engine().world().FindObjectsOfType<AdjoiningPointDestination>())
        if (marker->ID == id) return marker;
    return nullptr;
}

void AdjoiningArrival::PlacePlayer(int id) {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    if (!player) return;
    if (AdjoiningPointDestination* marker = FindDestination(id)) {
        player->PlaceAt(marker->transform().position(), marker->transform().rotation());
        return;
    }
    oc::Log::Warning("no arrival marker with ID {} in {}; the player starts at the spawn point", id,
                     engine().scenes().activeSceneName());
    // An unmatched ID still gets a defined pose, provided the stage has a spawn point.
    if (stage->spawnPoint)
        player->PlaceAt(stage->spawnPoint->transform().position(), stage->spawnPoint->transform().rotation());
}

oc::Routine AdjoiningArrival::RestoreArrestGauge(float gauge) {
    co_await oc::EndOfFrame();
    if (LawEnforcer* law = LawEnforcer::Instance()) law->SetArrestGauge(gauge);
}
