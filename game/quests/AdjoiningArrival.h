#pragma once
// Receives a traveller at the start of a stage: the profile's hand-over from the adjoining
// point left behind (adjoinDestinationID, arrestGauge) is applied to this map and cleared.
// The player goes to the AdjoiningPointDestination whose ID matches, or stays at the stage's
// spawn point when none does; a carried arrest gauge goes into this map's law enforcer.
// One per stage scene, next to the stage manager.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class AdjoiningPointDestination;

class AdjoiningArrival : public oc::Component {
    OC_COMPONENT(AdjoiningArrival)
public:
    static void DeclareFields(oc::Fields<AdjoiningArrival>&) {}

    void OnStart() override;

    // The active marker of this map with the ID, or null.
    AdjoiningPointDestination* FindDestination(int id) const;

private:
    void PlacePlayer(int id);
    // At the end of the first frame, after every start-up of the stage has set its gauge.
    oc::Routine RestoreArrestGauge(float gauge);
};
