/*
 * Plays stateName on every enable and, if asked, stops the animator after that frame.
 */
#include "game/core/PlayAnimationOnEnable.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"

OC_REGISTER_COMPONENT(PlayAnimationOnEnable)

void PlayAnimationOnEnable::DeclareFields(oc::Fields<PlayAnimationOnEnable>& f) {
    f.Add("stateName", &PlayAnimationOnEnable::stateName);
    f.Add("disableAnimatorOnFinish", &PlayAnimationOnEnable::disableAnimatorOnFinish);
    f.Add("animator", &PlayAnimationOnEnable::animator);
}

void PlayAnimationOnEnable::OnEnable() {
    if (!animator) animator = GetComponent<oc::Animator>();
    if (!animator) return;
    // An earlier run may have switched the animator off at its end of frame, so it is enabled
    // before Play.
    animator->SetEnabled(true);
    animator->Play(stateName);
    if (disableAnimatorOnFinish) StartRoutine(DisableAtEndOfFrame());
}

oc::Routine PlayAnimationOnEnable::DisableAtEndOfFrame() {
    co_await oc::EndOfFrame();
    // Checked again because the animator may have been destroyed during the wait.
    if (animator) animator->SetEnabled(false);
}
