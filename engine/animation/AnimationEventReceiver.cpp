/*
 * Keeps lists of handlers by event name and runs the matching list when the animator it listens to
 * raises an event. It holds one subscription at a time, as an animator and its token, while the
 * handlers stay registered when the animator changes.
 */
#include "engine/animation/AnimationEventReceiver.h"

#include "engine/core/Object.h"

namespace oc {

void AnimationEventReceiver::AddEvent(std::string_view name, Handler handler) {
    if (handler) handlers_[std::string(name)].push_back(std::move(handler));
}

void AnimationEventReceiver::RemoveEvent(std::string_view name) {
    if (auto it = handlers_.find(name); it != handlers_.end()) handlers_.erase(it);
}

bool AnimationEventReceiver::HasEvent(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

void AnimationEventReceiver::RegisterEvents() {
    // The old subscription goes first, or a repeated call would deliver events twice.
    UnregisterEvents();
    Animator* a = animator.get();
    if (!a) a = object().GetComponentInChildren<Animator>(true);
    if (!a) return;
    listening_ = a;
    token_ = a->eventFired.Subscribe([this](const AnimationEvent& e) { Receive(e); });
}

void AnimationEventReceiver::UnregisterEvents() {
    // The animator may be gone by now, so the reference is checked before use.
    if (Animator* a = listening_.get(); a && token_) a->eventFired.Unsubscribe(token_);
    listening_ = nullptr;
    token_ = 0;
}

void AnimationEventReceiver::Receive(const AnimationEvent& e) {
    auto it = handlers_.find(e.functionName);
    if (it == handlers_.end()) return;
    // Handlers may add or remove handlers: run a copy.
    const std::vector<Handler> hs = it->second;
    for (const Handler& h : hs) h(e);
}

OC_REGISTER_COMPONENT(AnimationEventReceiver)

}  // namespace oc
