#pragma once
// IAxisSource: where the controller input reads named virtual axes ("VirtualHorizontal",
// "VirtualVertical", "VirtualMouseX", "VirtualMouseY"). The input layer implements it over its
// virtual-axis registry; tests and the autopilot may use ManualAxes.

#include <map>
#include <string>
#include <string_view>

namespace oc {

class IAxisSource {
public:
    virtual ~IAxisSource() = default;
    // The axis value, 0 for an axis nobody registered.
    virtual float GetAxis(std::string_view name) const = 0;
};

// Axes set by hand.
class ManualAxes : public IAxisSource {
public:
    void Set(const std::string& name, float value) { values_[name] = value; }
    float GetAxis(std::string_view name) const override {
        auto it = values_.find(name);
        return it == values_.end() ? 0.0f : it->second;
    }

private:
    std::map<std::string, float, std::less<>> values_;
};

}  // namespace oc
