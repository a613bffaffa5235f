#pragma once
// Hides its object a while after each showing (real time, so a paused stage does not keep a
// notice up).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class HideAfterSeconds : public oc::Component {
    OC_COMPONENT(HideAfterSeconds)
public:
    float seconds = 2;

    static void DeclareFields(oc::Fields<HideAfterSeconds>& f) { f.Add("seconds", &HideAfterSeconds::seconds); }
    void OnEnable() override;

private:
    oc::Routine Hide();
};
