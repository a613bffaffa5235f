#pragma once
// A tutorial card shown over paused play: any key, button or tap closes it and resumes.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class TutorialPanel : public oc::Component {
    OC_COMPONENT(TutorialPanel)
public:
    static void DeclareFields(oc::Fields<TutorialPanel>&) {}
    // Shown: a modal screen named after its object that pauses play; hidden: closed.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Dismiss();
};
