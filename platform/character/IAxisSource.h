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

// Any registry with `float GetAxis(std::string_view) const` (the engine input's virtual
// axes): `AxisSourceOf<InputSystem> axes(*engine.system<InputSystem>());`. The registry must
// outlive the adapter.
template <class Registry>
class AxisSourceOf : public IAxisSource {
public:
    explicit AxisSourceOf(const Registry& registry) : registry_(&registry) {}
    float GetAxis(std::string_view name) const override { return registry_->GetAxis(name); }

private:
    const Registry* registry_;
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
