#pragma once
// The one owner of the player's movement mode, on the player object. Every feature that
// takes the body over asks for a mode and gives it back; none of them switches the character
// controller, its input, gravity, the glide camera or the controller's strafe / rotate /
// custom-action / lock-input flags itself. What each mode sets lives in one table (kRows in
// the source); which mode may follow which is one rule (Admits):
//
//   mode        controller input  lock  gravity kinematic strafe+rotate custom shot camera
//   OnFoot      on         on     -     on      no        no            no     on   follow
//   HookAim     on         on     -     on      no        yes           no     off  follow
//   HookThrow   on         off    -     on      no        no            no     off  follow
//   HookPull    off        off    -     off     no        no            no     off  follow
//   Gliding     off        off    -     off     no        no            no     on   glide
//   Leaping     off        on     yes   off     no        no            yes    on   follow
//   Climbing    add-on     on     -     add-on  no        no            no     on   follow
//   Boarding    off        on     yes   on      yes       no            no     on   follow
//   Seated      off        off    -     on      yes       no            no     on   follow
//   Ragdoll     on         on     -     on      no        no            no     on   follow
//   Frozen      off        off    -     on      yes       no            no     on   follow
//
// ("lock": the input component's lockInput; "shot": its shot input; "add-on": left to the
// climb add-on, which switches the controller and gravity itself; "camera follow" gives the
// view back to the third-person camera when a glide ends.)
//
// Kinds: on foot is the rest state; the hook phases, the glide and the leap are chosen by
// the player; climbing is begun by the climb add-on (its enter and exit events are followed
// here); boarding, seated (a vehicle), ragdoll (a knock-down or death) and frozen (carried by
// the arrival's plane) are imposed. The rule:
//   - an imposed mode ends whatever runs, except that a ragdoll does not take a seat
//     (Boarding, Seated, Frozen): the seat holds the body;
//   - a chosen mode is refused over an imposed one, over the leap (it owns the body until its
//     slam ends), and while the player is held (below); it ends another chosen mode or a
//     climb;
//   - a climb ends a chosen mode.
// Ending a mode calls the ender its holder gave with the request: the holder clears its own
// state and visuals, the new mode's row sets the parts (no ender runs between the hook's own
// phases, which one holder moves through). Release(mode) goes back on foot (or to the climb
// the add-on began meanwhile), and does nothing when that mode is no longer the current one,
// so a late release from a feature that was overruled cannot undo the mode that overruled it.
// Moving the player (PlaceAt) takes a ragdoll that lies apart along with it.
//
// A hold (the boss's cut-scene) keeps the current mode but locks the input and refuses chosen
// modes while any holder holds.

#include <functional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/player/PlayerParts.h"

enum class MovementMode { OnFoot, HookAim, HookThrow, HookPull, Gliding, Leaping, Climbing, Boarding, Seated, Ragdoll, Frozen };

const char* MovementModeName(MovementMode mode);

class PlayerMovement : public oc::Component {
    OC_COMPONENT(PlayerMovement)
public:
    // The player's owner: found on the object, or added to it (a player built by hand).
    static PlayerMovement& On(oc::Object& player);

    static void DeclareFields(oc::Fields<PlayerMovement>&) {}

    void OnCreate() override;
    void OnDestroy() override;

    MovementMode mode() const { return mode_; }
    bool held() const { return holds_ > 0; }

    // Asks for a mode; onEnded runs when another mode ends this one (not on Release).
    // Returns false when the rule refuses it; a refused request changes nothing. Asking for
    // the current mode again takes the new ender and sets the row again.
    bool Request(MovementMode m, std::function<void()> onEnded = {});
    // Back on foot, when m is the current mode.
    void Release(MovementMode m);
    // Whether Request(m) would be granted now.
    bool Admits(MovementMode m) const;

    // The cut-scene's hold: input locked and no chosen mode while any holder holds.
    void Hold();
    void Unhold();

    // Sets the current mode's row on the parts again (after the body was switched).
    void Apply();
    // Follows the climb add-on of parts (after parts were handed over).
    void Refresh();

    // The double jump: a jump from the air, with the vertical speed started afresh and the
    // horizontal speed kept along the controller's move direction.
    void AirJump();

    // Moves the player, and a ragdoll that lies down with it, to a new pose.
    void PlaceAt(const oc::Vec3& position, const oc::Quat& rotation);

    PlayerParts parts;  // filled from the object at creation; the control layer refreshes it

private:
    enum class Kind { Rest, Chosen, Climb, Imposed };
    static Kind KindOf(MovementMode m);
    // The hook's phases follow one another under one holder: no ender runs between them.
    static bool Continues(MovementMode from, MovementMode to);
    void SetRow(MovementMode from, MovementMode to);
    void OnEnterClimb();
    void OnExitClimb();

    MovementMode mode_ = MovementMode::OnFoot;
    std::function<void()> ender_;
    int holds_ = 0;
    oc::Ref<oc::FreeClimb> followed_;
    oc::EventToken enterClimb_ = 0, exitClimb_ = 0;
};
