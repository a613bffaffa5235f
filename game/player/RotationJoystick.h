#pragma once
// The swipe area that turns the camera: the right half of the screen. The first finger that
// moves there is tracked (also one that began on the movement joystick in the left half and
// slid across) until it lifts; its speed, in screen fractions per second, is the shared
// `delta`. It also publishes the movement joystick and the swipe as the virtual axes the
// controller reads:
//   "VirtualHorizontal", "VirtualVertical"   the "Movement" joystick
//   "VirtualMouseX" = delta.x × 4.5, "VirtualMouseY" = delta.y × 1.25
// A gamepad's right stick adds a steady swipe. Swipes slower than 0.01 screen per second read
// as none. The first frame of tracking gives
// no camera input. A cancelled finger keeps the area tracking (with zero delta) until Reset
// or the area is enabled again.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class Joystick;
class VirtualAxis;
}  // namespace oc

class RotationJoystick : public oc::Component {
    OC_COMPONENT(RotationJoystick)
public:
    static constexpr float kMouseXGain = 4.5f;
    static constexpr float kMouseYGain = 1.25f;
    static constexpr float kMinimumSwipe = 0.01f;
    // The right stick at full tilt counts as a swipe of this many screens per second.
    static constexpr float kStickSwipeSpeed = 0.6f;
    static constexpr float kStickDeadZone = 0.15f;

    // Shared by every swipe area of the running engine.
    static oc::Vec2 delta();
    static bool isPointerDown();
    static RotationJoystick* Instance();

    int fingerId = -1;

    static void DeclareFields(oc::Fields<RotationJoystick>&) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Stops tracking the finger (the application was paused).
    void Reset();

private:
    struct Shared {
        oc::Vec2 delta{0, 0};
        bool isPointerDown = false;
        oc::Ref<RotationJoystick> instance;
    };
    static Shared& shared();
    void Track();
    void Publish();

    oc::VirtualAxis* horizontal_ = nullptr;
    oc::VirtualAxis* vertical_ = nullptr;
    oc::VirtualAxis* mouseX_ = nullptr;
    oc::VirtualAxis* mouseY_ = nullptr;
    oc::Ref<oc::Joystick> movement_;
};
