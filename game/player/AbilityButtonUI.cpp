/*
 * Shows a use count and a timed cover on a button. UpdateDisplay swaps between number and icon,
 * while Deactive runs CoverFor, whose handle in covering_ lets a later call replace the running
 * cover.
 */
#include "game/player/AbilityButtonUI.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ActivatibleButton.h"

OC_REGISTER_COMPONENT(AbilityButtonUI)

void AbilityButtonUI::DeclareFields(oc::Fields<AbilityButtonUI>& f) {
    f.Add("useCount", &AbilityButtonUI::useCount);
    f.Add("adsIcon", &AbilityButtonUI::adsIcon);
    f.Add("cover", &AbilityButtonUI::cover);
    f.Add("activateVisual", &AbilityButtonUI::activateVisual);
    f.Add("button", &AbilityButtonUI::button);
}

void AbilityButtonUI::UpdateDisplay(int count) {
    const bool none = count == 0;
    if (adsIcon) adsIcon->object().SetActive(none);
    if (useCount) {
        useCount->object().SetActive(!none);
        if (!none) useCount->SetText(std::to_string(count));
    }
}

void AbilityButtonUI::Deactive(double seconds) {
    // Without this, a 5 s cover started 3 s into another 5 s one would be lifted after 2 s by the
    // older routine.
    StopRoutine(covering_);
    if (!isActiveAndEnabled()) return;
    covering_ = StartRoutine(CoverFor(seconds));
}

oc::Routine AbilityButtonUI::CoverFor(double seconds) {
    if (cover) cover->object().SetActive(true);
    if (activateVisual) activateVisual->Activate();
    co_await oc::WaitSeconds(seconds);
    Uncover();
}

void AbilityButtonUI::Uncover() {
    if (cover) cover->object().SetActive(false);
    if (activateVisual) activateVisual->DeActivate();
}

// Lifts the cover at once, so a button hidden during its cool-down does not come back covered.
void AbilityButtonUI::OnDisable() { Uncover(); }

void AbilityButtonUI::ResetState() {
    if (!button) return;
    button->SetEnabled(false);
    button->SetEnabled(true);
}
