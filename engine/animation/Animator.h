#pragma once
// Animator: runs an AnimatorController after each frame's routines (the animation phase):
// per layer it advances the current state (and the one it cross-fades to), follows
// transitions whose conditions hold, and raises every event of a state once per pass through
// its time, in time order, through eventFired. Disabling stops it; enabling starts every
// layer again at its default state. Times: seconds of game time, or of real time when
// unscaledTime is set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/Avatar.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace oc {

class Transform;

class Animator : public Component {
    OC_COMPONENT(Animator)
public:
    AnimatorController* controller = nullptr;
    Avatar* avatar = nullptr;  // the rig description; may be swapped at run time
    float speed = 1;
    bool unscaledTime = false;

    // Raised for every animation event, after the frame's advance of this animator.
    Event<const AnimationEvent&> eventFired;

    static int StringToHash(std::string_view name);

    // Starts the state at normalizedTime (passes; 0 is the start) at once. layer -1: the first
    // layer that has the state. Unknown states are ignored with one log line.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Fades into the state over a share of the current state's length, or over seconds.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float fixedTimeOffset = 0);

    // Parameters by name; unknown names are ignored (getters return 0/false).
    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int v);
    void SetBool(std::string_view name, bool v);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return FindParam(name) >= 0; }

    int layerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    // The transform the rig names for the bone, or null without a rig or that bone.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Starts over from the controller: parameters to defaults, layers at default states.
    void Rebind();
    // Advances by seconds (the animation system calls it each frame).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<Animator>& f) {
        f.Add("controller", &Animator::controller);
        f.Add("avatar", &Animator::avatar);
        f.Add("speed", &Animator::speed);
        f.Add("unscaledTime", &Animator::unscaledTime);
    }

private:
    friend class AnimationSystem;
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Run {
        int state = -1;
        float time = 0;
        bool fresh = true;  // events at exactly the start time still fire
    };
    struct LayerState {
        Run current, next;
        float fade = 0, faded = 0;  // seconds
    };
    int FindParam(std::string_view name) const;
    bool FindState(std::string_view name, int& layer, int& state) const;
    void Ensure();
    void StartFade(int layer, int state, float seconds, float offset);
    void AdvanceRun(int layer, Run& run, float seconds);
    bool ConditionsHold(int layer, const AnimatorTransition& t, const Run& run, float before) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    AnimatorStateInfo Info(int layer, const Run& run) const;

    const AnimatorController* built_ = nullptr;
    std::vector<Param> params_;
    std::vector<LayerState> layers_;
    std::vector<AnimationEvent> pending_;
    std::vector<std::pair<float, std::size_t>> passes_;
    int systemIndex_ = -1;
};

}  // namespace oc
