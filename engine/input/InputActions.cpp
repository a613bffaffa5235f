/*
 * Turns a definition into live action maps, which this object owns, and finds them by name. Enable
 * and Disable pass the call on to each map in definition order.
 */
#include "engine/input/InputActions.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputDefinitionError.h"
#include "engine/input/InputSystem.h"

namespace oc {

namespace {
InputSystem* CurrentInput() {
    Engine* e = Engine::CurrentOrNull();
    // Null without a current engine; the maps can then still be built and searched.
    return e ? e->system<InputSystem>() : nullptr;
}
}  // namespace

InputActions::InputActions(const InputActionAsset& definition) : InputActions(definition, CurrentInput()) {}

InputActions::InputActions(const InputActionAsset& definition, InputSystem* system) : name_(definition.name) {
    // Problems are logged but do not stop construction.
    for (const std::string& p : definition.Problems()) Log::Error("{}", p);
    for (const auto& m : definition.maps) maps_.push_back(std::make_unique<InputActionMap>(system, name_, m));
}

InputActionMap* InputActions::FindActionMap(std::string_view name) const {
    // The first match wins when names repeat. The pointer stays valid only as long as this object
    // lives.
    for (const auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputActionMap& InputActions::actionMap(std::string_view name) const {
    if (InputActionMap* m = FindActionMap(name)) return *m;
    const std::string msg = fmt::format("input definition \"{}\" has no action map \"{}\"", name_, name);
    Log::Error("{}", msg);
    throw InputDefinitionError(msg);
}

void InputActions::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActions::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace oc
