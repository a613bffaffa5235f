#pragma once
// The input manager: owns the player's action map and raises one event per game action.
// Created on first use from "System/PfInputManager" and kept across scene loads.
//
// Press or release, per action: "Grapple" and the four abilities act on release (so a held
// button can be aimed first); "Interact", "Jump", "SwitchWeapon", "Attack", "ActiveCursor"
// and "Aim" act on press. The on-screen buttons of the HUD stand for the bound gamepad
// controls, so they raise the same events. Events are raised only when subscribed.
//
// Subscribers that unsubscribe at their own destruction test HaveInstance first: Instance
// would create a new manager.

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/PlayerInput.h"

using SimpleEvent = oc::Event<>;

class ExtraInputManager : public oc::Component {
    OC_COMPONENT(ExtraInputManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfInputManager";
    static constexpr bool kSurvivesSceneLoads = true;

    std::unique_ptr<PlayerInput> playerInput;

    SimpleEvent InteractInput;      // "Interact" pressed
    SimpleEvent GrappleInput;       // "Grapple" released
    SimpleEvent JumpInput;          // "Jump" pressed
    SimpleEvent SwitchWeaponInput;  // "SwitchWeapon" pressed
    SimpleEvent AttackInput;        // "Attack" pressed
    SimpleEvent AttackReleased;     // "Attack" released (the controller fires while it is held)
    SimpleEvent ActiveCursor;       // "ActiveCursor" pressed
    SimpleEvent AimInput;           // "Aim" pressed
    // The abilities' listener lists, reached directly.
    oc::Event<> Ability1Input;      // "Ability" released
    oc::Event<> Ability2Input;      // "Ability2" released
    oc::Event<bool> Ability3Input;  // "Ability3" released, with true
    oc::Event<> Ability4Input;      // "Ability4" released

    static ExtraInputManager* Instance();
    static bool HaveInstance();

    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Binding {
        oc::Event<>* source;
        oc::EventToken token;
    };
    void Attach(oc::Event<>& source, std::function<void()> handler);

    std::vector<Binding> bindings_;
};
