#pragma once
// Advances every enabled Animator in the frame's animation phase.

#include <vector>

#include "engine/core/Engine.h"

namespace oc {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    static AnimationSystem& Of(Engine& engine);
    void Add(Animator& a);
    void Remove(Animator& a);
    std::size_t animatorCount() const { return animators_.size(); }
    void OnAnimate() override;

private:
    Engine& engine_;
    std::vector<Animator*> animators_;
    std::vector<Animator*> scratch_;
};

}  // namespace oc
