#pragma once
// A HUD ability button: the uses left as a number, or the video icon once none are left, and
// a cover shown for the ability's cool-down. The hook button carries one too.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
class Image;
class Label;
}  // namespace oc
class ActivatibleButton;

class AbilityButtonUI : public oc::Component {
    OC_COMPONENT(AbilityButtonUI)
public:
    oc::Ref<oc::Label> useCount;
    oc::Ref<oc::Image> adsIcon;
    oc::Ref<oc::Image> cover;
    oc::Ref<ActivatibleButton> activateVisual;
    oc::Ref<oc::Button> button;

    static void DeclareFields(oc::Fields<AbilityButtonUI>& f);

    void OnDisable() override;

    // 0 shows the video icon; anything else the number.
    void UpdateDisplay(int count);
    // Covers the button and lights it for seconds of game time.
    void Deactive(double seconds);
    // Disables and re-enables the button (bound on the HUD template).
    void ResetState();

private:
    oc::Routine CoverFor(double seconds);
    void Uncover();
    oc::RoutineHandle covering_;
};
