#pragma once
// OnScreenControl: a HUD widget that reads touches (joysticks, on-screen buttons). While
// enabled it is registered with the InputSystem, which hands it the frame's touches before
// actions are evaluated; one that names a control path feeds that control, so an on-screen
// button raises the same actions as the key or gamepad button it stands for.
//
// A touch belongs to the widget when it begins on it: the topmost UI hit at that point is
// the widget or one of its children (so a pop-up above it takes the touch), or, with nothing
// hit, the point is inside the widget's rectangle.

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace oc {

class InputSystem;

class OnScreenControl : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual void ProcessTouches(const std::vector<Touch>& touches) = 0;
    // The control fed (-1: none) and its value this frame.
    int control() const { return control_; }
    float controlValue() const { return controlValue_; }

protected:
    // Whether a touch beginning at screenPoint lands on this widget.
    bool Hits(const Vec2& screenPoint) const;
    // Called when the widget is disabled: let go of any finger.
    virtual void ReleaseTouch() {}
    InputSystem* input() const;
    // The button-like hold: controlValue_ is 1 while a finger that began on the widget, or
    // code (heldByCode_), holds it, else 0. DropHold lets go of both.
    void TrackHold(const std::vector<Touch>& touches);
    void DropHold() {
        holdFinger_ = -1;
        heldByCode_ = false;
    }

    int control_ = -1;
    float controlValue_ = 0;
    bool heldByCode_ = false;

private:
    int holdFinger_ = -1;
};

}  // namespace oc
