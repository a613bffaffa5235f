#pragma once
// ParticleSystem: an effect that emits for duration seconds of game time (for ever when it
// loops) and stays alive while its last particles live (startLifetime more). The window client
// draws it; the game only plays, stops and asks whether it still plays. Play and Stop reach
// the particle systems below it as well unless asked not to.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace oc {

class ParticleSystem : public Component {
    OC_COMPONENT(ParticleSystem)
public:
    float duration = 1;        // seconds of emission
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1;   // seconds a particle lives
    float emissionRate = 10;   // particles per second, for the client
    Color startColor;
    Material* material = nullptr;

    void Play(bool withChildren = true);
    // Stops emitting; with clear, the live particles vanish too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting or with particles still alive.
    bool isPlaying() const;
    bool isEmitting() const;
    bool IsAlive() const { return isPlaying(); }
    // Seconds since Play.
    float time() const;

    void OnEnable() override;
    void OnDisable() override { state_ = State::Stopped; }

    static void DeclareFields(Fields<ParticleSystem>& f) {
        f.Add("duration", &ParticleSystem::duration);
        f.Add("loop", &ParticleSystem::loop);
        f.Add("playOnAwake", &ParticleSystem::playOnAwake);
        f.Add("startLifetime", &ParticleSystem::startLifetime);
        f.Add("emissionRate", &ParticleSystem::emissionRate);
        f.Add("startColor", &ParticleSystem::startColor);
        f.Add("material", &ParticleSystem::material);
    }

private:
    enum class State { Stopped, Playing, Stopping };
    double Now() const;
    template <class F> void ForEach(bool withChildren, F&& f);
    State state_ = State::Stopped;
    double start_ = 0, stopAt_ = 0;
};

}  // namespace oc
