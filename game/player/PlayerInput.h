#pragma once
// PlayerInput: the game's action definition "CombatControl" (embedded below) made live on
// the input system, with one reference per action of its map "PlayerControl". The map
// starts disabled; the input manager enables it.
//
// A definition that lacks the map or one of the eleven actions is a programming error: it
// is logged and oc::InputDefinitionError is thrown from the constructor.

#include <memory>
#include <string_view>

#include "engine/input/InputActions.h"

namespace oc {
class InputAction;
class InputActionAsset;
class InputActionMap;
class InputSystem;
}  // namespace oc

class PlayerInput {
public:
    // The definition as JSON in the engine's action-map format.
    static std::string_view Definition();

    // Uses the current engine's input system when system is null.
    explicit PlayerInput(oc::InputSystem* system = nullptr);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    const oc::InputActionAsset& asset() const { return *asset_; }
    oc::InputActions& actions() { return *actions_; }

    oc::InputActionMap& PlayerControl;
    oc::InputAction& Attack;
    oc::InputAction& Grapple;
    oc::InputAction& Interact;
    oc::InputAction& Jump;
    oc::InputAction& SwitchWeapon;
    oc::InputAction& ActiveCursor;
    oc::InputAction& Aim;
    oc::InputAction& Ability;
    oc::InputAction& Ability2;
    oc::InputAction& Ability3;
    oc::InputAction& Ability4;

private:
    // Built first: the references above are looked up in them.
    struct Parts {
        std::unique_ptr<oc::InputActionAsset> asset;
        std::unique_ptr<oc::InputActions> actions;
    };
    static Parts Build(oc::InputSystem* system);
    explicit PlayerInput(Parts parts);

    std::unique_ptr<oc::InputActionAsset> asset_;
    std::unique_ptr<oc::InputActions> actions_;
};
