#pragma once
// Button: raises onClick when clicked, by the pointer (a touch pressed and released over it)
// or by code through Click(). Listeners are added and removed on onClick (by token or by
// object and member). A button that is not interactable ignores clicks.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace oc {

class Button : public Selectable {
    OC_COMPONENT(Button)
public:
    Event<> onClick;

    static void DeclareFields(Fields<Button>& f);

    // A click as the player would make it: ignored when not interactable. True when it ran.
    bool Click();
    void OnPointerClick() override { Click(); }
};

}  // namespace oc
