#pragma once
// A pooled effect: each time it is enabled it plays its particle system and, once that has
// finished (looked at every 0.1 s of game time), goes back to the particle pool.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class ParticleSystem;
}

class ParticleElement : public oc::Component {
    OC_COMPONENT(ParticleElement)
public:
    void OnCreate() override;
    void OnEnable() override;
    oc::ParticleSystem* particles() const { return particles_.get(); }

private:
    oc::Routine ReturnWhenDone();
    oc::Ref<oc::ParticleSystem> particles_;
};
