#pragma once
// The common base of every quest step and of the quest line itself. A step is shown while it
// runs and hidden otherwise; it tells whoever activated it how it ended through Completed or
// Failed. Deactivation drops every subscriber, so a step that is run again starts clean.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class QuestPointBase : public oc::Component {
    OC_COMPONENT(QuestPointBase)
public:
    using SimpleEvent = oc::Event<>;

    // Put on the quest HUD while this step is the line's current step.
    std::string questDescription;
    SimpleEvent Completed;
    SimpleEvent Failed;
    bool isActivated = false;

    static void DeclareFields(oc::Fields<QuestPointBase>& f) {
        f.Add("questDescription", &QuestPointBase::questDescription);
    }

    // Shows the step (deactivating it first when it already runs).
    virtual void Activate();
    // Hides the step and drops the subscribers of both events.
    virtual void Deactivate();
    // Raises Completed, then deactivates.
    virtual void Complete();
    // Raises Failed, then deactivates.
    virtual void Fail();
};
