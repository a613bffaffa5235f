/*
 * Follows one toggle's change event: a change plays the click and enables or disables the toggle's
 * graphic to match.
 */
#include "game/core/ToggleDisableImage.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/core/ClickSound.h"

OC_REGISTER_COMPONENT(ToggleDisableImage)

void ToggleDisableImage::DeclareFields(oc::Fields<ToggleDisableImage>& f) {
    f.Add("toggle", &ToggleDisableImage::toggle);
}

void ToggleDisableImage::OnCreate() {
    if (!toggle) toggle = GetComponent<oc::Toggle>();
    if (toggle) toggle->onValueChanged.Subscribe(this, &ToggleDisableImage::OnToggle);
}

void ToggleDisableImage::OnDestroy() {
    if (toggle) toggle->onValueChanged.Unsubscribe(this, &ToggleDisableImage::OnToggle);
}

// Runs only on a change, so the graphic's state at creation is not touched here.
void ToggleDisableImage::OnToggle(bool isOn) {
    ClickSound::PlayClick();
    // A toggle without a graphic still clicks.
    if (oc::Graphic* check = toggle ? toggle->graphic.get() : nullptr) check->SetEnabled(isOn);
}
