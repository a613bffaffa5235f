#pragma once
// InputActionMap: the run-time actions of one map of a definition. Actions are raised only
// while the map is enabled; disabling it releases (cancels) the actions that were pressed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"

namespace oc {

class InputSystem;

class InputActionMap {
public:
    // Unknown control paths are logged (naming `definition`) and left out.
    InputActionMap(InputSystem* system, const std::string& definition, const InputActionAsset::Map& map);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction* FindAction(std::string_view name) const;
    // The action; a missing one is an error of the definition: logged, then
    // InputDefinitionError is thrown.
    InputAction& action(std::string_view name) const;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }

private:
    friend class InputSystem;
    void Evaluate(const InputSystem& input, std::int64_t frame);
    void ForgetSystem() { system_ = nullptr; }

    InputSystem* system_;
    std::string definition_;
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
};

}  // namespace oc
