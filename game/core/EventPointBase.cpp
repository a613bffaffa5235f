/*
 * Turns trigger callbacks into timed calls of Active. For a one-shot point, entering and leaving
 * only switch activating, while OnUpdate moves currentTime up or down and fires when it is full;
 * canActivate then blocks the point until Reenable has run. For a continuous point OnUpdate just
 * runs the cooldown down, and OnTriggerStay does the firing.
 */
#include "game/core/EventPointBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/OpenCloseAnim.h"

OC_REGISTER_COMPONENT(EventPointBase)

void EventPointBase::DeclareFields(oc::Fields<EventPointBase>& f) {
    f.Add("reactiveDelay", &EventPointBase::reactiveDelay);
    f.Add("timeToActive", &EventPointBase::timeToActive);
    f.Add("isContinuous", &EventPointBase::isContinuous);
    f.Add("activateFrequency", &EventPointBase::activateFrequency);
    f.Add("infoPanel", &EventPointBase::infoPanel);
    f.Add("popUpAudio", &EventPointBase::popUpAudio);
    f.Add("progressDisplay", &EventPointBase::progressDisplay);
    f.Add("progressBackground", &EventPointBase::progressBackground);
}

void EventPointBase::OnCreate() {
    if (infoPanel) infoPanel->Close();
}

void EventPointBase::OnTriggerEnter(oc::Collider& other) {
    // Another trigger (a detector sphere, a pick-up) is nobody standing in the point.
    if (other.isTrigger) return;
    if (popUpAudio) GlobalAudioManager::Instance()->PlaySound(popUpAudio);
    if (infoPanel) infoPanel->Open();
    currentTime = 0;
    // Set even while the point is still blocked, so someone who comes back during the delay starts
    // counting as soon as it ends.
    activating = true;
    if (progressBackground) progressBackground->Restart();
}

void EventPointBase::OnUpdate() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    if (isContinuous) {
        // Runs down with nobody inside too, so an entry after a long enough absence triggers at
        // once.
        if (activateCD > 0) activateCD -= dt;
        return;
    }
    if (!canActivate) return;
    // The check on timeToActive also guards the division.
    if (progressDisplay && timeToActive > 0) progressDisplay->SetFillAmount(currentTime / timeToActive);
    // A point that needs no wait still needs someone inside.
    if (currentTime >= timeToActive && (timeToActive > 0 || activating)) {
        Active();
        canActivate = false;
        if (progressDisplay) progressDisplay->SetFillAmount(0);
        if (progressBackground) progressBackground->PlayBackwards();
    }
    // The step follows the test above, so a count that reaches timeToActive triggers on the next
    // update.
    if (activating && currentTime < timeToActive) {
        currentTime += dt;
    } else if (currentTime > 0) {
        currentTime -= dt;
        if (currentTime <= 0) {
            // Exactly zero stops this branch from running again, so the ring's closing animation
            // is not restarted every frame.
            currentTime = 0;
            if (progressBackground) progressBackground->PlayBackwards();
        }
    }
}

void EventPointBase::OnTriggerStay(oc::Collider& other) {
    if (other.isTrigger) return;
    if (canActivate && isContinuous && activateCD <= 0) {
        // One cooldown serves the whole point, so several colliders inside do not make it trigger
        // faster.
        activateCD = activateFrequency;
        Active();
    }
}

void EventPointBase::OnTriggerExit(oc::Collider& other) {
    if (!other.isTrigger) Deactivate();
}

void EventPointBase::Deactivate() {
    if (infoPanel) infoPanel->Close();
    // Only a point that has fired needs the delay; otherwise currentTime is kept, for OnUpdate to
    // drain.
    if (!canActivate) {
        StartRoutine(Reenable());
        currentTime = 0;
    }
    activating = false;
    // Reached on every exit, whether or not the point triggered.
    ExtraDataManager::Instance()->SaveGame();
}

oc::Routine EventPointBase::Reenable() {
    co_await oc::WaitSeconds(reactiveDelay);
    canActivate = true;
}
