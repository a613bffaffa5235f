#pragma once
// DrivingPedal: an on-screen driving control (throttle or brake pedal, a steering button, the
// hand brake). It reads 1 while a finger that began on it holds it, or while code holds it
// (Press/Release, the autopilot's finger), else 0. It feeds no bound control: the vehicle
// manager reads it directly, so a pedal never raises the on-foot actions.

#include "engine/assets/TypeRegistry.h"
#include "engine/input/OnScreenControl.h"

namespace oc {

class DrivingPedal : public OnScreenControl {
    OC_COMPONENT(DrivingPedal)
public:
    static void DeclareFields(Fields<DrivingPedal>&) {}

    void Press() { heldByCode_ = true; }
    void Release() { heldByCode_ = false; }
    // Lets go of the finger and of code's hold.
    void ResetPedal() {
        DropHold();
        controlValue_ = 0;
    }
    float value() const { return isActiveAndEnabled() ? controlValue_ : 0.0f; }

    void ProcessTouches(const std::vector<Touch>& touches) override { TrackHold(touches); }

protected:
    void ReleaseTouch() override { ResetPedal(); }
};

}  // namespace oc
