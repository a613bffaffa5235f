/*
 * Shows a message banner and hides it when its animation completes. The completion subscription
 * made in OnCreate links the two, and OnDestroy removes it so the animation cannot call a
 * destroyed banner.
 */
#include "game/world_events/WorldEventAnnouncer.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Label.h"

OC_REGISTER_COMPONENT(WorldEventAnnouncer)

void WorldEventAnnouncer::DeclareFields(oc::Fields<WorldEventAnnouncer>& f) {
    f.Add("messageDisplay", &WorldEventAnnouncer::messageDisplay);
}

void WorldEventAnnouncer::OnCreate() {
    animation_ = GetComponent<oc::TweenAnimation>();
    if (animation_) animation_->onComplete.Subscribe(this, &WorldEventAnnouncer::Hide);
}

void WorldEventAnnouncer::OnDestroy() {
    if (animation_) animation_->onComplete.Unsubscribe(this, &WorldEventAnnouncer::Hide);
}

void WorldEventAnnouncer::Announce(const std::string& message) {
    if (messageDisplay) messageDisplay->SetText(message);
    // Activating an object that is already active changes nothing, so a showing banner needs an
    // explicit restart.
    if (object().activeSelf()) {
        if (animation_) animation_->Restart();
        return;
    }
    object().SetActive(true);
}

void WorldEventAnnouncer::Hide() { object().SetActive(false); }
