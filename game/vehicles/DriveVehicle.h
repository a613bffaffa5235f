#pragma once
// The player's way into and out of vehicles, on the player object. At a vehicle's entry
// trigger (tagged "Vehicle") it offers the interact button; a press carries the character to
// the door and into the seat while the get-in clip plays (a civilian driver in the seat is
// thrown out), and the clip's events hand control and camera to the vehicle. A press while
// driving plays the get-out clip, whose events put the character back beside the door and
// hand control back. A vehicle destroyed under the player throws it clear, hurt.
//
// The player's animation clips raise, in this order: getting in "ChangeDoorState" (1), "GetIn",
// "ChangeDoorState" (0), "SwitchControl" (1); getting out "ChangeDoorState" (1), "GetOut",
// "ChangeDoorState" (0), "SwitchControl" (0). Each handler is a plain public operation.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/player/PlayerMovement.h"
#include "game/vehicles/CharacterComponents.h"

namespace oc {
class Animator;
class CarControl;
struct AnimationEvent;
}  // namespace oc
class AIVehicle;
class ExtraVehicleControl;
class VehicleComponent;

class DriveVehicle : public oc::Component {
    OC_COMPONENT(DriveVehicle)
public:
    static constexpr const char* kFirstTimeDriveKey = "FirstTimeDrive";
    static constexpr float kEjectDamage = 200;
    static constexpr double kGetInSeconds = 0.2;

    CharacterComponents characterComponents;
    bool gettingOnCar = false, gettingOnBike = false;
    bool inVehicle = false;
    bool canEnter = false;
    oc::Ref<oc::Animator> m_Animator;
    oc::Ref<ExtraVehicleControl> vehicleControl;
    oc::Ref<VehicleComponent> vehicleComponent;
    oc::Ref<AIVehicle> m_AIVehicle;
    oc::Ref<oc::Object> handleTrigger, door, sitPoint;
    oc::Ref<oc::CarControl> carControl;

    static void DeclareFields(oc::Fields<DriveVehicle>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(oc::Collider& other) override;
    void OnTriggerExit(oc::Collider& other) override;

    // Interact handlers, in this order on the one input event.
    void GetInVehicle();
    void GetOutVehicle();
    // Animation events.
    void GetIn();
    void GetOut();
    void ChangeDoorState(int open);
    void SwitchControl(int controlMode);

    // The player's own movement, collisions, climbing and targeting on or off (also used to
    // freeze the player for the arrival flight).
    // Switches the player's parts off (asking the movement owner for seat: Boarding, Seated,
    // or Frozen for the arrival's plane) or on again (giving that seat back).
    void ComponentsStatus(bool active, MovementMode seat = MovementMode::Seated);
    // The vehicle at hand blew up (fromDestroy false) or was removed (true, ignored).
    void OnVehicleDestruction(bool fromDestroy);

private:
    oc::Routine GetInRoutine(double seconds);
    void OnAnimationEvent(const oc::AnimationEvent& e);
    // 90 % of what is left of the animator's current clip, in seconds.
    float ClipRemainder() const;
    void SeatAt(oc::Object* spot, double seconds);
    void SubscribeDestroyed();
    void UnsubscribeDestroyed();
    void ShowInteract(bool show);

    oc::Ref<ExtraVehicleControl> subscribedTo_;
    oc::Ref<oc::Animator> listening_;
    oc::EventToken animToken_ = 0;
    oc::RoutineHandle getIn_;
    int vehicleLayer_ = -1;  // the vehicle's layer before the ride
};
