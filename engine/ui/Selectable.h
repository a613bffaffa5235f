#pragma once
// Selectable: the base of controls the pointer can press (buttons, toggles). A control
// reacts when it is interactable, enabled, its object active and no canvas group above it
// forbids interaction.
//
// Content fields: "interactable" (true), "targetGraphic" (the graphic that shows it).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace oc {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    static void DeclareFields(Fields<Selectable>& f);

    bool IsInteractable() const;
    // A completed press of the pointer on this control (the UI system calls it).
    virtual void OnPointerClick() = 0;
};

}  // namespace oc
