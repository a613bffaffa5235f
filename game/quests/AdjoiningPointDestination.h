#pragma once
// An arrival spot of this map for travellers through adjoining points; the gate that leads
// here names it by ID. The marker's position and rotation are the arriving player's pose.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class AdjoiningPointDestination : public oc::Component {
    OC_COMPONENT(AdjoiningPointDestination)
public:
    int ID = 0;

    static void DeclareFields(oc::Fields<AdjoiningPointDestination>& f) {
        f.Add("ID", &AdjoiningPointDestination::ID);
    }
};
