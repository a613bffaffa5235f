#pragma once
// A HUD button that opens the stage's mission reset offer. On the quest offer screen it
// closes that screen first, so that the offer's answer reopens it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MissionResetButton : public oc::Component {
    OC_COMPONENT(MissionResetButton)
public:
    static void DeclareFields(oc::Fields<MissionResetButton>&) {}

    // Listens to the button on its object.
    void OnCreate() override;
    void OnDestroy() override;

    void Press();

private:
    oc::EventToken click_ = 0;
};
