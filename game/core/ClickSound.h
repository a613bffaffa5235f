#pragma once
// Plays the shared button-click clip on each click of the button on its object. Other UI
// components call PlayClick for buttons they wire themselves.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class ClickSound : public oc::Component {
    OC_COMPONENT(ClickSound)
public:
    static void DeclareFields(oc::Fields<ClickSound>&) {}
    void OnCreate() override;

    // The shared button-click clip, when sound effects are on.
    static void PlayClick();
};
