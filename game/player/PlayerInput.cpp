/*
 * Turns an embedded JSON text into the player's input actions. The public constructor has Build
 * parse the text and create the action set, then passes both to the Parts constructor, which looks
 * up the map and its actions by name. A name changed in the text must therefore change in the
 * lookups too.
 */
#include "game/player/PlayerInput.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDefinitionError.h"

namespace {

// Bindings in the order the designers wrote them; the order has no effect.
constexpr std::string_view kCombatControl = R"({
  "name": "CombatControl",
  "maps": [{
    "name": "PlayerControl",
    "actions": [
      {"name": "Attack", "type": "Button", "bindings": ["<Gamepad>/buttonEast", "<Keyboard>/x"]},
      {"name": "Grapple", "type": "Button", "bindings": ["<Gamepad>/buttonNorth", "<Keyboard>/f"]},
      {"name": "Interact", "type": "Button", "bindings": ["<Gamepad>/buttonSouth", "<Keyboard>/e"]},
      {"name": "Jump", "type": "Button", "bindings": ["<Gamepad>/buttonWest", "<Keyboard>/space"]},
      {"name": "SwitchWeapon", "type": "Button", "bindings": ["<Keyboard>/q", "<Gamepad>/dpad/right"]},
      {"name": "ActiveCursor", "type": "Button", "bindings": ["<Keyboard>/ctrl"]},
      {"name": "Aim", "type": "Button", "bindings": ["<Gamepad>/select", "<Keyboard>/z"]},
      {"name": "Ability", "type": "Button", "bindings": ["<Gamepad>/leftStick/down", "<Keyboard>/1"]},
      {"name": "Ability2", "type": "Button", "bindings": ["<Keyboard>/2", "<Gamepad>/leftStick/left"]},
      {"name": "Ability3", "type": "Button", "bindings": ["<Keyboard>/3", "<Gamepad>/leftStick/right"]},
      {"name": "Ability4", "type": "Button", "bindings": ["<Keyboard>/4", "<Gamepad>/leftStick/up"]}
    ]
  }]
})";

}  // namespace

// The view points at constant static text, so it stays valid for the whole run.
std::string_view PlayerInput::Definition() { return kCombatControl; }

// Runs before any member exists, as an argument to the delegated constructor, so it works on a
// local Parts. A text that cannot be parsed is logged and thrown, which ends the construction; a
// null system selects the InputActions constructor without one.
PlayerInput::Parts PlayerInput::Build(oc::InputSystem* system) {
    Parts p;
    std::string error;
    p.asset = oc::InputActionAsset::FromText(kCombatControl, error);
    if (!p.asset) {
        oc::Log::Error("the input definition \"CombatControl\" cannot be read: {}", error);
        throw oc::InputDefinitionError("the input definition \"CombatControl\" cannot be read: " + error);
    }
    p.actions = system ? std::make_unique<oc::InputActions>(*p.asset, system)
                       : std::make_unique<oc::InputActions>(*p.asset);
    return p;
}

PlayerInput::PlayerInput(oc::InputSystem* system) : PlayerInput(Build(system)) {}

// Members are initialised in the order the class declares them, not the order written here.
// PlayerControl has to precede the actions looked up in it, and parts.actions must be read before
// it is moved into actions_, which leaves it null. The move passes on ownership only; the
// InputActions object stays where it is.
PlayerInput::PlayerInput(Parts parts)
    : PlayerControl(parts.actions->actionMap("PlayerControl")),
      Attack(PlayerControl.action("Attack")),
      Grapple(PlayerControl.action("Grapple")),
      Interact(PlayerControl.action("Interact")),
      Jump(PlayerControl.action("Jump")),
      SwitchWeapon(PlayerControl.action("SwitchWeapon")),
      ActiveCursor(PlayerControl.action("ActiveCursor")),
      Aim(PlayerControl.action("Aim")),
      Ability(PlayerControl.action("Ability")),
      Ability2(PlayerControl.action("Ability2")),
      Ability3(PlayerControl.action("Ability3")),
      Ability4(PlayerControl.action("Ability4")),
      asset_(std::move(parts.asset)),
      actions_(std::move(parts.actions)) {}

PlayerInput::~PlayerInput() = default;
