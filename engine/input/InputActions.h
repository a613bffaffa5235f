#pragma once
// InputActions: the run-time copy of an input definition, one InputActionMap per map, fed by
// the engine's InputSystem. Maps start disabled.
//
//   InputActions actions(*asset);
//   actions.actionMap("PlayerControl").Enable();
//   actions.actionMap("PlayerControl").action("Jump").performed.Subscribe(...);
//
// Asking for a map or an action the definition lacks is an error of the definition: it is
// logged with the names involved and InputDefinitionError is thrown.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"

namespace oc {

class InputSystem;

class InputActions {
public:
    // Uses the current engine's input system. The definition's problems are logged.
    explicit InputActions(const InputActionAsset& definition);
    InputActions(const InputActionAsset& definition, InputSystem* system);

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view name) const;
    InputActionMap& actionMap(std::string_view name) const;
    void Enable();
    void Disable();

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace oc
