#pragma once
// One step's driving input for the vehicle physics: from the player's driving controls or from
// the traffic driver.

#include "engine/assets/TypeRegistry.h"

namespace oc {

struct DrivingInput {
    float throttle = 0;     // -1 (full reverse) .. 1 (full ahead)
    float brake = 0;        // 0 .. 1
    float steer = 0;        // -1 (left) .. 1 (right)
    bool handBrake = false;

    static void DeclareFields(Fields<DrivingInput>& f) {
        f.Add("throttle", &DrivingInput::throttle);
        f.Add("brake", &DrivingInput::brake);
        f.Add("steer", &DrivingInput::steer);
        f.Add("handBrake", &DrivingInput::handBrake);
    }
};

}  // namespace oc
