/*
 * Reduces the bound controls to one value each frame and raises an event only when that value
 * crosses the press point. The WasPressed and WasReleased queries compare the frame of the last
 * change with the last evaluated frame.
 */
#include "engine/input/InputAction.h"

#include <algorithm>

#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"

namespace oc {

InputAction::InputAction(InputActionMap& map, std::string name, std::vector<std::string> bindings,
                         std::vector<int> controls)
    : map_(&map), name_(std::move(name)), bindings_(std::move(bindings)), controls_(std::move(controls)) {}

bool InputAction::WasPressedThisFrame() const { return pressedFrame_ >= 0 && pressedFrame_ == currentFrame_; }
bool InputAction::WasReleasedThisFrame() const { return releasedFrame_ >= 0 && releasedFrame_ == currentFrame_; }

void InputAction::Evaluate(const InputSystem& input, std::int64_t frame) {
    currentFrame_ = frame;
    float v = 0;
    for (int c : controls_) v = std::max(v, input.ControlValue(c));
    value_ = v;
    const bool pressed = v >= ControlPath::kPressPoint;
    // A held or idle action stops here. Below, state and frame are stored before the event is
    // raised, so handlers already read the new state.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (pressed) {
        pressedFrame_ = frame;
        performed.Raise();
    } else {
        releasedFrame_ = frame;
        cancelled.Raise();
    }
}

void InputAction::Reset(std::int64_t frame) {
    currentFrame_ = frame;
    value_ = 0;
    if (!pressed_) return;
    pressed_ = false;
    releasedFrame_ = frame;
    cancelled.Raise();
}

}  // namespace oc
