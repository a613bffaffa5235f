#pragma once
// The HUD's wanted level: one to five stars, hidden while the player is not wanted.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class ArrestGauge : public oc::Component {
    OC_COMPONENT(ArrestGauge)
public:
    std::vector<oc::Ref<oc::Object>> stars;  // five

    static void DeclareFields(oc::Fields<ArrestGauge>& f);

    // level > 0: the first level stars and the gauge shown; otherwise the gauge hidden.
    void UpdateLevel(int level);
};
