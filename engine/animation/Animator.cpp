/*
 * Plays the states of a controller layer by layer. Each advance moves the current run and, during
 * a fade, the next one, queues the events they pass, and outside a fade looks for a transition to
 * start. Parameters and layers are runtime copies indexed in step with the controller, so the
 * calls that change or advance them go through Ensure first, which rebuilds them after a
 * controller swap. Queued events are raised only when all layers have moved.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace oc {

namespace {
// A pass that long would raise thousands of events: a frame of seconds over a state of
// milliseconds. Cap the passes counted in one advance.
constexpr int kMaxPassesPerAdvance = 64;
}

// 32-bit FNV-1a, computed unsigned so that overflow wraps. The result may be negative as an int,
// which does not mark it as invalid.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps characters above 127 from being sign-extended into the upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Enabling starts over: parameters go back to their defaults and layers to their default states.
void Animator::OnEnable() {
    Rebind();
    AnimationSystem::Of(engine()).Add(*this);
}

void Animator::OnDisable() { AnimationSystem::Of(engine()).Remove(*this); }

void Animator::Rebind() {
    // Recorded before the null check, so that Ensure does not rebind on every call while no
    // controller is set.
    built_ = controller;
    params_.clear();
    layers_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        params_.push_back(Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller->layers.size());
    for (std::size_t l = 0; l < controller->layers.size(); ++l) {
        const AnimatorLayer& L = controller->layers[l];
        // An empty default name means the first state, and an unknown one falls back to it. -1
        // marks a layer without states.
        int s = L.defaultState.empty() ? 0 : L.FindState(L.defaultState);
        if (s < 0 || L.states.empty()) s = L.states.empty() ? -1 : 0;
        layers_[l].current = Run{s, 0, true};
    }
}

void Animator::Ensure() {
    if (built_ != controller) Rebind();
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

// Gives -1 as well while a swapped controller has not been rebuilt, because its indices need not
// match params_. The const getters cannot call Ensure, so until then they return 0 or false.
int Animator::FindParam(std::string_view name) const {
    if (!controller || built_ != controller) return -1;
    for (std::size_t i = 0; i < controller->parameters.size(); ++i)
        if (controller->parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The layer is both input and result: a negative one searches all layers from the first, another
// only itself. With three layers, asking for layer 5 gives the bound min(6, 3) and scans nothing.
// On failure both references keep their values.
bool Animator::FindState(std::string_view name, int& layer, int& state) const {
    if (!controller) return false;
    const int n = static_cast<int>(controller->layers.size());
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? n : std::min(layer + 1, n)); ++l) {
        const int s = controller->layers[static_cast<std::size_t>(l)].FindState(name);
        if (s >= 0) {
            layer = l, state = s;
            return true;
        }
    }
    return false;
}

// Switches at once and drops a running fade; an unknown state leaves the layer as it was.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Ensure();
    int l = layer, s = -1;
    if (!FindState(stateName, l, s)) {
        Log::Info("Animator on \"{}\" has no state \"{}\": Play ignored", object().name(), stateName);
        return;
    }
    LayerState& L = layers_[static_cast<std::size_t>(l)];
    // A time that is not finite would stay in the run for good, since each advance adds to it, so
    // it becomes 0.
    L.current = Run{s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, true};
    L.next = Run{};
    L.fade = L.faded = 0;
}

// The first match wins and is passed on with the layer it was found in, so a state of the same
// name in another layer is not taken instead.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Ensure();
    if (!controller) return;
    for (std::size_t l = 0; l < controller->layers.size(); ++l) {
        if (layer >= 0 && static_cast<int>(l) != layer) continue;
        const AnimatorLayer& L = controller->layers[l];
        for (const AnimatorState& s : L.states)
            if (StringToHash(L.name + "." + s.name) == stateHash || StringToHash(s.name) == stateHash) {
                Play(s.name, static_cast<int>(l), normalizedTime);
                return;
            }
    }
    Log::Info("Animator on \"{}\" has no state with hash {}: Play ignored", object().name(), stateHash);
}

// Expects valid layer and state indices. With a positive duration the current run goes on beside
// the next one until Advance has counted that many seconds.
void Animator::StartFade(int layer, int state, float seconds, float offset) {
    LayerState& L = layers_[static_cast<std::size_t>(layer)];
    if (seconds <= 0) {
        L.current = Run{state, offset, true};
        L.next = Run{};
        L.fade = L.faded = 0;
        return;
    }
    if (L.next.state >= 0) L.current = L.next;  // a fade interrupted by another goes on from its target
    L.next = Run{state, offset, true};
    L.fade = seconds;
    L.faded = 0;
}

// The duration is a fraction of the current state's length, not the target's: 0.25 from a 2 s
// state fades for 0.5 s. Without a current state the length is 0 and the switch is immediate.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    Ensure();
    int l = layer, s = -1;
    if (!FindState(stateName, l, s)) {
        Log::Info("Animator on \"{}\" has no state \"{}\": CrossFade ignored", object().name(), stateName);
        return;
    }
    const LayerState& L = layers_[static_cast<std::size_t>(l)];
    float len = 0;
    if (L.current.state >= 0) len = controller->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(L.current.state)].length;
    StartFade(l, s, std::max(0.0f, normalizedDuration) * len, std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTimeOffset) {
    Ensure();
    int l = layer, s = -1;
    if (!FindState(stateName, l, s)) {
        Log::Info("Animator on \"{}\" has no state \"{}\": CrossFadeInFixedTime ignored", object().name(), stateName);
        return;
    }
    const float len = controller->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(s)].length;
    // Runs count in state lengths, so the seconds are divided by the target's length: 0.5 s into a
    // 2 s state is 0.25. A state of length 0 starts at 0.
    const float offset = len > 0 && std::isfinite(fixedTimeOffset) ? fixedTimeOffset / len : 0;
    StartFade(l, s, std::max(0.0f, seconds), offset);
}

// Unknown names are ignored. Each setter writes only the member for its own type, so it must match
// the declared type for numeric conditions to see the value.
void Animator::SetFloat(std::string_view n, float v) {
    Ensure();
    if (int i = FindParam(n); i >= 0) params_[static_cast<std::size_t>(i)].f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    Ensure();
    if (int i = FindParam(n); i >= 0) params_[static_cast<std::size_t>(i)].i = v;
}
void Animator::SetBool(std::string_view n, bool v) {
    Ensure();
    if (int i = FindParam(n); i >= 0) params_[static_cast<std::size_t>(i)].b = v;
}
// A trigger is stored as a bool and stays set until a transition that names it is taken or it is
// reset.
void Animator::SetTrigger(std::string_view n) { SetBool(n, true); }
void Animator::ResetTrigger(std::string_view n) { SetBool(n, false); }
float Animator::GetFloat(std::string_view n) const {
    const int i = FindParam(n);
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    const int i = FindParam(n);
    return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    const int i = FindParam(n);
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}

AnimatorStateInfo Animator::Info(int layer, const Run& run) const {
    AnimatorStateInfo info;
    if (!controller || built_ != controller || run.state < 0) return info;
    const AnimatorLayer& L = controller->layers[static_cast<std::size_t>(layer)];
    const AnimatorState& s = L.states[static_cast<std::size_t>(run.state)];
    info.name = s.name;
    info.fullPathHash = StringToHash(L.name + "." + s.name);
    info.shortNameHash = StringToHash(s.name);
    // The length is reported as playing time without sign: 2 s at a combined speed of -2 gives 1
    // s, while info.speed stays -2. Near speed 0 the plain length is kept instead of dividing by
    // almost nothing.
    const float sp = std::abs(speed * s.speed);
    info.speed = speed * s.speed;
    info.length = sp > 1e-6f ? s.length / sp : s.length;
    info.normalizedTime = run.time;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}

// Outside a fade there is no next state, and the result is an empty info.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

// Reads the controller directly, so it needs no rebuilt layers.
bool Animator::HasState(int layer, int stateHash) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return false;
    const AnimatorLayer& L = controller->layers[static_cast<std::size_t>(layer)];
    for (const AnimatorState& s : L.states)
        if (StringToHash(L.name + "." + s.name) == stateHash || StringToHash(s.name) == stateHash) return true;
    return false;
}

// The avatar maps the bone's name to what is then looked up from this object; without an avatar or
// an entry the result is null.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!avatar) return nullptr;
    auto it = avatar->bones.find(HumanBoneName(bone));
    if (it == avatar->bones.end()) return nullptr;
    return transform().Find(it->second);
}

// Here before is the run's time ahead of this advance and run.time the time after it. A transition
// with neither exit time nor conditions holds at once.
bool Animator::ConditionsHold(int layer, const AnimatorTransition& t, const Run& run, float before) const {
    if (t.hasExitTime) {
        // Reached when this advance crossed the exit time (on any pass of a looping state);
        // a one-shot state past it stays eligible.
        const AnimatorState& s = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
        const float e = t.exitTime;
        if (s.loop) {
            // The floors differ when the exit point of some pass lies in the step. With exit time
            // 0.75, going from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and holds;
            // from 1.8 to 1.9 both are 1.
            if (!(run.time >= e && std::floor(run.time - e) != std::floor(before - e))) return false;
        } else if (run.time < e) {
            return false;
        }
    }
    for (const AnimatorCondition& c : t.conditions) {
        const int i = FindParam(c.parameter);
        // A condition on an unknown parameter blocks its transition.
        if (i < 0) return false;
        const Param& p = params_[static_cast<std::size_t>(i)];
        const float v = p.type == AnimatorParameterType::Float ? p.f : p.type == AnimatorParameterType::Int ? float(p.i) : (p.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only after the target state was found, so a transition to a missing state leaves its
// triggers set. Plain bools are not cleared.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (int i = FindParam(c.parameter); i >= 0 && params_[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
            params_[static_cast<std::size_t>(i)].b = false;
}

void Animator::AdvanceRun(int layer, Run& run, float seconds) {
    if (run.state < 0) return;
    const AnimatorState& s = controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    // A floor of one millisecond keeps a state of length 0 from dividing by zero.
    const float len = std::max(s.length, 1e-3f);
    const float before = run.time;
    // Time is not wrapped, so 2.25 is a quarter into the third pass. 0.1 s at a combined speed of
    // 2 over a 0.5 s state adds 0.4.
    const float after = before + seconds * speed * s.speed / len;
    passes_.clear();
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        // Each pass k meets the event at k + time; a one-shot state has only pass 0.
        const float et = std::clamp(s.events[i].time, 0.0f, 1.0f);
        int k0 = 0, k1 = 0;
        if (s.loop) {
            // k0 may name a pass whose event is already behind; the test below drops it. For an
            // event at 0.5 and a step from 0.9 to 2.6, k runs from 0 to 2: 0.5 is dropped, 1.5 and
            // 2.5 are kept.
            k0 = static_cast<int>(std::floor(before - et));
            k1 = std::min(static_cast<int>(std::floor(after - et)), k0 + kMaxPassesPerAdvance);
        }
        for (int k = k0; k <= k1; ++k) {
            const float t = static_cast<float>(k) + et;
            // A fresh run includes its starting point, so an event at time 0 fires on entry. Later
            // the start is excluded, because the advance before already included it as its end.
            const bool afterStart = run.fresh ? t >= before : t > before;
            if (afterStart && t <= after) passes_.emplace_back(t, i);
        }
    }
    // Events of one advance go out in time order.
    std::stable_sort(passes_.begin(), passes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [t, i] : passes_) {
        // The state name is written into a copy, which leaves the controller's own event
        // unchanged.
        AnimationEvent fired = s.events[i];
        fired.stateName = s.name;
        pending_.push_back(std::move(fired));
    }
    run.time = after;
    run.fresh = false;
}

void Animator::Advance(float seconds) {
    Ensure();
    if (!controller) return;
    pending_.clear();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& L = layers_[l];
        const AnimatorLayer& def = controller->layers[l];
        // Saved now because AdvanceRun overwrites the time, and the exit-time test needs both ends
        // of the step.
        const float before = L.current.time;
        AdvanceRun(static_cast<int>(l), L.current, seconds);
        if (L.next.state >= 0) {
            AdvanceRun(static_cast<int>(l), L.next, seconds);
            // The fade counts plain seconds, whatever the speed of the states.
            L.faded += seconds;
            if (L.faded >= L.fade) {
                L.current = L.next;
                L.next = Run{};
                L.fade = L.faded = 0;
            }
            // No transition is looked for during a fade, nor in the advance that ends it.
            continue;
        }
        if (L.current.state < 0) continue;
        // Transitions: the any-state ones first, then the current state's, first that holds.
        const AnimatorState& cur = def.states[static_cast<std::size_t>(L.current.state)];
        const AnimatorTransition* chosen = nullptr;
        // Transitions to the state already playing are skipped, or one whose condition stays true
        // would keep restarting it.
        for (const AnimatorTransition& t : def.anyStateTransitions)
            if (t.to != cur.name && ConditionsHold(static_cast<int>(l), t, L.current, before)) {
                chosen = &t;
                break;
            }
        if (!chosen)
            for (const AnimatorTransition& t : cur.transitions)
                if (ConditionsHold(static_cast<int>(l), t, L.current, before)) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            const int to = def.FindState(chosen->to);
            if (to >= 0) {
                ConsumeTriggers(*chosen);
                StartFade(static_cast<int>(l), to, chosen->duration, 0);
            }
        }
    }
    // The loop above holds references into layers_, which a handler could invalidate by causing a
    // rebind, so events wait until it has ended.
    if (pending_.empty()) return;
    // Handlers may play other states: raise from a copy.
    const std::vector<AnimationEvent> events = pending_;
    for (const AnimationEvent& e : events) eventFired.Raise(e);
}

OC_REGISTER_COMPONENT(Animator)

}  // namespace oc
