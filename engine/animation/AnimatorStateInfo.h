#pragma once
// A snapshot of the state an animator layer is playing.

#include <cstdint>
#include <string>
#include <string_view>

namespace oc {

struct AnimatorStateInfo {
    int fullPathHash = 0;   // StringToHash("<layer>.<state>")
    int shortNameHash = 0;  // StringToHash("<state>")
    float length = 0;       // seconds for one pass at the current speed
    float normalizedTime = 0;  // passes so far: the integer part counts loops
    float speed = 1;
    bool loop = false;
    std::string name;
    bool IsName(std::string_view n) const { return n == name; }
};

}  // namespace oc
