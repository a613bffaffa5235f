#pragma once
// VirtualAxis: a named value that code publishes and others read (the movement joystick as
// "VirtualHorizontal", the swipe as "VirtualMouseX"). Created or reused by name through
// InputSystem::GetOrCreateAxis; the handle stays valid for the life of the engine.

#include <string>

namespace oc {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void Update(float value) { value_ = value; }
    float GetValue() const { return value_; }

private:
    std::string name_;
    float value_ = 0;
};

}  // namespace oc
