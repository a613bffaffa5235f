/*
 * Translates the press and release signals of the player's action map into the game's own events.
 * OnCreate makes this the shared instance, enables the map and ties each action to one event
 * through Attach, which records the subscription so that OnDestroy can undo it.
 */
#include "game/player/ExtraInputManager.h"

#include "engine/core/Singletons.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"

OC_REGISTER_COMPONENT(ExtraInputManager)

ExtraInputManager* ExtraInputManager::Instance() { return oc::TemplateSingleton<ExtraInputManager>::Instance(); }
bool ExtraInputManager::HaveInstance() { return oc::TemplateSingleton<ExtraInputManager>::HaveInstance(); }

void ExtraInputManager::OnCreate() {
    oc::TemplateSingleton<ExtraInputManager>::SetInstance(this);
    // The root is kept, not just this object, because a child would go with its parent at a scene
    // change.
    engine().world().DontDestroyOnLoad(&object().transform().root().object());
    playerInput = std::make_unique<PlayerInput>();
    playerInput->PlayerControl.Enable();
    PlayerInput& in = *playerInput;
    Attach(in.Grapple.cancelled, [this] { GrappleInput.Raise(); });
    Attach(in.Interact.performed, [this] { InteractInput.Raise(); });
    Attach(in.Jump.performed, [this] { JumpInput.Raise(); });
    Attach(in.SwitchWeapon.performed, [this] { SwitchWeaponInput.Raise(); });
    Attach(in.Attack.performed, [this] { AttackInput.Raise(); });
    Attach(in.Attack.cancelled, [this] { AttackReleased.Raise(); });
    Attach(in.ActiveCursor.performed, [this] { ActiveCursor.Raise(); });
    Attach(in.Aim.performed, [this] { AimInput.Raise(); });
    Attach(in.Ability.cancelled, [this] { Ability1Input.Raise(); });
    Attach(in.Ability2.cancelled, [this] { Ability2Input.Raise(); });
    // The only ability event with an argument; ProcessLaser ignores false.
    Attach(in.Ability3.cancelled, [this] { Ability3Input.Raise(true); });
    Attach(in.Ability4.cancelled, [this] { Ability4Input.Raise(); });
}

void ExtraInputManager::OnDestroy() {
    // The map stays enabled: it goes with playerInput when this component's memory does.
    for (Binding& b : bindings_) b.source->Unsubscribe(b.token);
    bindings_.clear();
}

// The binding stores a pointer into playerInput, so playerInput must not be replaced while
// bindings exist.
void ExtraInputManager::Attach(oc::Event<>& source, std::function<void()> handler) {
    bindings_.push_back(Binding{&source, source.Subscribe(std::move(handler))});
}
