/*
 * Plays a pooled effect and hands it back to SimpleParticleManager when it ends, with one
 * ReturnWhenDone routine started per enable.
 */
#include "game/core/ParticleElement.h"

#include "engine/effects/ParticleSystem.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/SimpleParticleManager.h"

OC_REGISTER_COMPONENT(ParticleElement)

void ParticleElement::OnCreate() { particles_ = GetComponentInChildren<oc::ParticleSystem>(true); }

void ParticleElement::OnEnable() {
    if (particles_) particles_->Play();
    StartRoutine(ReturnWhenDone());
}

oc::Routine ParticleElement::ReturnWhenDone() {
    // The stage's shared 0.1 s wait when there is a stage.
    const oc::WaitSeconds tick =
        ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance()->waitPointOneSecond : oc::WaitSeconds(0.1);
    for (;;) {
        // The wait comes before the check, so an element without a particle system also goes back
        // after one tick and not during OnEnable.
        co_await tick;
        if (!particles_ || !particles_->isPlaying()) break;
    }
    SimpleParticleManager::Instance()->Return(this);
}
