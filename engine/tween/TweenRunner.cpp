/*
 * Owns the list of live tween states together with their handles and advances them once per
 * update. Killing only marks a state; the list is swept after the update loop, or at once by the
 * kill calls that may do so outside it. The running_ flag keeps the list from shrinking while
 * OnUpdate walks it by index.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace oc {

// Room for the tweens a busy screen runs at once, so that starting one in play does not grow
// the list; as many states are kept ahead.
constexpr std::size_t kReservedTweens = 64;

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
    tweens_.reserve(kReservedTweens);
    Tweens::KeepStates(kReservedTweens);
}

TweenRunner::~TweenRunner() {
    // Handles may outlive the runner; the mark turns them inactive.
    for (auto& s : tweens_) s->killed = true;
}

Tween TweenRunner::Add(std::shared_ptr<Tween::State> state) {
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenRunner::OnUpdate() {
    const double dt = engine_.time().deltaTime();
    const double rdt = engine_.time().realDeltaTime();
    running_ = true;
    // Callbacks may add tweens and so reallocate the list, hence indexes and a count fixed
    // beforehand: the new ones wait for the next update.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Hold it: a callback may drop every other handle.
        std::shared_ptr<Tween::State> s = tweens_[i];
        Tween::Advance(*s, s->realTime ? rdt : dt);
    }
    running_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween::State>& s) { return s->killed; });
}

int TweenRunner::KillTweensOf(const void* targetKey, bool complete) {
    if (!targetKey) return 0;
    int n = 0;
    // Kill may raise callbacks that change tweens_, so the walk uses a copy that also keeps the
    // states alive.
    const std::vector<std::shared_ptr<Tween::State>> copy = tweens_;
    for (const auto& s : copy)
        if (!s->killed && s->targetKey == targetKey) {
            Tween(s).Kill(complete);
            ++n;
        }
    if (!running_) std::erase_if(tweens_, [](const std::shared_ptr<Tween::State>& s) { return s->killed; });
    return n;
}

// Kills silently, without onKill. The list keeps its length, so this may be called from a tween
// callback; the next sweep drops the states.
void TweenRunner::KillMatching(const void* targetKey, TweenProperty property, const Tween::State* except) {
    for (auto& s : tweens_)
        if (!s->killed && s.get() != except && s->targetKey == targetKey && s->property == property) s->killed = true;
}

void TweenRunner::KillAll() {
    for (auto& s : tweens_) s->killed = true;
    // During an update OnUpdate still indexes the list, so its own sweep removes the marked
    // states.
    if (!running_) tweens_.clear();
}

int TweenRunner::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->killed; }));
}

}  // namespace oc
