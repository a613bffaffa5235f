/*
 * Answers whether an effect is emitting or alive by comparing the game clock with the times stored
 * at Play and Stop. Nothing is updated per frame: a system that doesn't loop stays in the Playing
 * state after its time runs out, and the queries work out that it has ended.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace oc {

double ParticleSystem::Now() const { return engine().time().time(); }

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    object().GetComponentsInChildren(all, false);
    for (ParticleSystem* p : all) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Inactive or disabled systems are skipped; for the others, a second Play restarts the
        // clock.
        if (!p.isActiveAndEnabled()) return;
        p.state_ = State::Playing;
        p.start_ = p.Now();
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& p) {
        if (p.state_ == State::Stopped) return;
        if (clear) {
            p.state_ = State::Stopped;
            return;
        }
        // Already-emitted particles finish their lives.
        const double now = p.Now();
        p.state_ = State::Stopping;
        p.stopAt_ = now;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Changes only a system that is stopping; one still playing keeps its state and start time.
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Stopping) p.state_ = State::Stopped;
    });
}

bool ParticleSystem::isEmitting() const {
    if (state_ != State::Playing || !isActiveAndEnabled()) return false;
    return loop || Now() - start_ < duration;
}

bool ParticleSystem::isPlaying() const {
    if (state_ == State::Stopped || !isActiveAndEnabled()) return false;
    const double now = Now();
    const double life = std::max(0.0f, startLifetime);
    if (state_ == State::Stopping) {
        // Emission may have ended before Stop came. With start 0, duration 5 and life 1, stopping
        // at 2 keeps it alive until 3, while stopping at 5.5 still ends it at 6.
        const double emittedUntil = loop ? stopAt_ : std::min(stopAt_, start_ + duration);
        return now < emittedUntil + life;
    }
    return loop || now < start_ + duration + life;
}

float ParticleSystem::time() const { return state_ == State::Stopped ? 0.0f : static_cast<float>(Now() - start_); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

OC_REGISTER_COMPONENT(ParticleSystem)

}  // namespace oc
