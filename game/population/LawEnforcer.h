#pragma once
// Owns the arrest gauge of a game stage. (Grows with the police work: the force, the chase
// orders, the officers' behaviours.)

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class LawEnforcer : public oc::Component {
    OC_COMPONENT(LawEnforcer)
public:
    static constexpr float kMinGauge = -40, kMaxGauge = 500;

    static void DeclareFields(oc::Fields<LawEnforcer>& f);
    // The stage's enforcer, or null when the stage has none.
    static LawEnforcer* Instance();

    void OnCreate() override;

    float ArrestGauge() const { return gauge_; }
    // Clamps to [-40, 500].
    void SetArrestGauge(float value);

private:
    float gauge_ = -100;  // only the setter clamps, so the first change lifts it to at least -40
};
