#pragma once
// AnimatorController: the data an Animator runs: parameters, and layers of states (name,
// length in seconds, loop flag, speed, events at normalised times) with transitions between
// them. Loaded from content/data like any data asset:
//   {"type": "AnimatorController", "name": "HeroAnimator",
//    "parameters": [{"name": "Pose", "type": 1}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 2, "loop": true,
//                            "events": [{"name": "Step", "time": 0.5, "int": 1}],
//                            "transitions": [{"to": "Wave", "duration": 0.1,
//                                             "conditions": [{"parameter": "Pose", "mode": 3, "threshold": 1}]}]}]}]}

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/assets/TypeRegistry.h"

namespace oc {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
// If: bool/trigger set; IfNot: bool clear; Greater/Less/Equals/NotEqual compare with threshold.
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void DeclareFields(Fields<AnimatorParameter>& f) {
        f.Add("name", &AnimatorParameter::name);
        f.Add("type", &AnimatorParameter::type);
        f.Add("defaultFloat", &AnimatorParameter::defaultFloat);
        f.Add("defaultInt", &AnimatorParameter::defaultInt);
        f.Add("defaultBool", &AnimatorParameter::defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void DeclareFields(Fields<AnimatorCondition>& f) {
        f.Add("parameter", &AnimatorCondition::parameter);
        f.Add("mode", &AnimatorCondition::mode);
        f.Add("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // cross-fade in seconds
    static void DeclareFields(Fields<AnimatorTransition>& f) {
        f.Add("to", &AnimatorTransition::to);
        f.Add("conditions", &AnimatorTransition::conditions);
        f.Add("hasExitTime", &AnimatorTransition::hasExitTime);
        f.Add("exitTime", &AnimatorTransition::exitTime);
        f.Add("duration", &AnimatorTransition::duration);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorTransition> transitions;
    static void DeclareFields(Fields<AnimatorState>& f) {
        f.Add("name", &AnimatorState::name);
        f.Add("length", &AnimatorState::length);
        f.Add("loop", &AnimatorState::loop);
        f.Add("speed", &AnimatorState::speed);
        f.Add("events", &AnimatorState::events);
        f.Add("transitions", &AnimatorState::transitions);
    }
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    float weight = 1;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    static void DeclareFields(Fields<AnimatorLayer>& f) {
        f.Add("name", &AnimatorLayer::name);
        f.Add("defaultState", &AnimatorLayer::defaultState);
        f.Add("weight", &AnimatorLayer::weight);
        f.Add("states", &AnimatorLayer::states);
        f.Add("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
    }
    // Index of the state, or -1.
    int FindState(std::string_view stateName) const;
};

class AnimatorController : public DataAsset {
    OC_ASSET(AnimatorController)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    static void DeclareFields(Fields<AnimatorController>& f) {
        f.Add("parameters", &AnimatorController::parameters);
        f.Add("layers", &AnimatorController::layers);
    }
};

}  // namespace oc
