#pragma once
// InputAction: one action of an enabled action map. A button action is pressed while any of
// its bound controls is; `performed` is raised when it becomes pressed, `cancelled` when it
// is released (both at the start of the frame, see InputSystem).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace oc {

class InputActionMap;
class InputSystem;

class InputAction {
public:
    InputAction(InputActionMap& map, std::string name, std::vector<std::string> bindings, std::vector<int> controls);

    const std::string& name() const { return name_; }
    InputActionMap& actionMap() const { return *map_; }
    // The bindings as written in the definition (the resolvable ones).
    const std::vector<std::string>& bindings() const { return bindings_; }

    Event<> performed;
    Event<> cancelled;

    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    // The largest value of its controls this frame (0..1).
    float ReadValue() const { return value_; }

private:
    friend class InputActionMap;
    void Evaluate(const InputSystem& input, std::int64_t frame);
    void Reset(std::int64_t frame);

    InputActionMap* map_;
    std::string name_;
    std::vector<std::string> bindings_;
    std::vector<int> controls_;
    bool pressed_ = false;
    float value_ = 0;
    std::int64_t pressedFrame_ = -1, releasedFrame_ = -1, currentFrame_ = -1;
};

}  // namespace oc
