/*
 * Switches an image between two content-defined colours as its owner calls Activate and
 * DeActivate; without an image both calls do nothing, and no state is kept.
 */
#include "game/core/ActivatibleButton.h"

#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(ActivatibleButton)

void ActivatibleButton::DeclareFields(oc::Fields<ActivatibleButton>& f) {
    f.Add("image", &ActivatibleButton::image);
    f.Add("activeColor", &ActivatibleButton::activeColor);
    f.Add("baseColor", &ActivatibleButton::baseColor);
}

void ActivatibleButton::Activate() {
    if (image) image->color = activeColor;
}

void ActivatibleButton::DeActivate() {
    if (image) image->color = baseColor;
}
