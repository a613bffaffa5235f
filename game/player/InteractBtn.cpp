/*
 * Switches the context button between its two looks; an unset button reference is skipped.
 */
#include "game/player/InteractBtn.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

OC_REGISTER_COMPONENT(InteractBtn)

void InteractBtn::DeclareFields(oc::Fields<InteractBtn>& f) {
    f.Add("climbBtn", &InteractBtn::climbBtn);
    f.Add("vehicleBtn", &InteractBtn::vehicleBtn);
}

// The two flags are opposites, so a call with the other mode swaps the buttons without a
// Deactivate in between.
void InteractBtn::Activate(bool isVehicle) {
    object().SetActive(true);
    if (vehicleBtn) vehicleBtn->object().SetActive(isVehicle);
    if (climbBtn) climbBtn->object().SetActive(!isVehicle);
}

void InteractBtn::Deactivate() {
    object().SetActive(false);
    if (climbBtn) climbBtn->object().SetActive(false);
    if (vehicleBtn) vehicleBtn->object().SetActive(false);
}
