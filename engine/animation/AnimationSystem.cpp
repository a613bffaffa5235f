/*
 * Keeps the enabled animators in an unordered list and advances them each frame. An animator
 * stores its own index in that list, negative when it is not listed, so joining twice does no harm
 * and leaving needs no search.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace oc {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* s = engine.system<AnimationSystem>()) return *s;
    return engine.AddSystem<AnimationSystem>(engine);
}

void AnimationSystem::Add(Animator& a) {
    if (a.systemIndex_ >= 0) return;
    a.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    if (a.systemIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(a.systemIndex_);
    // The last entry fills the gap. Removing the last one works too, because its index is reset
    // only at the end.
    animators_[i] = animators_.back();
    animators_[i]->systemIndex_ = static_cast<int>(i);
    animators_.pop_back();
    a.systemIndex_ = -1;
}

void AnimationSystem::OnAnimate() {
    // Event handlers may enable or disable animators: walk a copy, skip the ones gone.
    scratch_ = animators_;
    const Time& t = engine_.time();
    for (Animator* a : scratch_)
        if (a->systemIndex_ >= 0) a->Advance(static_cast<float>(a->unscaledTime ? t.realDeltaTime() : t.deltaTime()));
}

}  // namespace oc
