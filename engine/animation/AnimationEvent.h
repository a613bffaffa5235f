#pragma once
// A named event at a normalised time of an animator state, with one argument of each kind;
// receivers read the one they expect.

#include <string>

#include "engine/assets/TypeRegistry.h"

namespace oc {

struct AnimationEvent {
    std::string functionName;
    float time = 0;  // normalised, 0..1 of the state's length
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    std::string stateName;  // filled in when raised

    static void DeclareFields(Fields<AnimationEvent>& f) {
        f.Add("name", &AnimationEvent::functionName);
        f.Add("time", &AnimationEvent::time);
        f.Add("int", &AnimationEvent::intParameter);
        f.Add("float", &AnimationEvent::floatParameter);
        f.Add("string", &AnimationEvent::stringParameter);
    }
};

}  // namespace oc
