/*
 * Builds the actions of one map, resolving binding paths to control numbers once, so that
 * evaluation each frame works on numbers alone. Enabling registers the map with the input system
 * and disabling takes it out. Without a system, both only change the map's own state.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Log.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputDefinitionError.h"
#include "engine/input/InputSystem.h"

namespace oc {

InputActionMap::InputActionMap(InputSystem* system, const std::string& definition, const InputActionAsset::Map& map)
    : system_(system), definition_(definition), name_(map.name) {
    for (const auto& a : map.actions) {
        std::vector<std::string> bindings;
        std::vector<int> controls;
        for (const auto& b : a.bindings) {
            const int c = ControlPath::Resolve(b);
            if (c < 0) {
                Log::Error("input definition \"{}\", map \"{}\", action \"{}\": unknown control path \"{}\" left out",
                           definition_, name_, a.name, b);
                continue;
            }
            bindings.push_back(b);
            controls.push_back(c);
        }
        // An action whose bindings were all left out is still created, so looking it up works; its
        // value stays 0.
        actions_.push_back(std::make_unique<InputAction>(*this, a.name, std::move(bindings), std::move(controls)));
    }
}

InputActionMap::~InputActionMap() {
    // Unregisters even a map that is already disabled. The actions are not reset, so destroying a
    // map raises no cancelled event.
    if (system_) system_->Unregister(this);
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

InputAction& InputActionMap::action(std::string_view name) const {
    if (InputAction* a = FindAction(name)) return *a;
    const std::string msg = fmt::format("input definition \"{}\": action map \"{}\" has no action \"{}\"", definition_,
                                        name_, name);
    Log::Error("{}", msg);
    throw InputDefinitionError(msg);
}

void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    if (system_) system_->Register(this);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Cleared before the resets below raise cancelled, so a handler that calls Disable again
    // returns at once.
    enabled_ = false;
    if (system_) system_->Unregister(this);
    const std::int64_t frame = system_ ? system_->engine().time().frameCount() : 0;
    for (auto& a : actions_) a->Reset(frame);
}

void InputActionMap::Evaluate(const InputSystem& input, std::int64_t frame) {
    // enabled_ is tested before each action because a handler may disable the map midway; the
    // remaining actions must then stay reset.
    for (std::size_t i = 0; i < actions_.size() && enabled_; ++i) actions_[i]->Evaluate(input, frame);
}

}  // namespace oc
