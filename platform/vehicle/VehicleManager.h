#pragma once
// VehicleManager: the vehicle package's manager in a stage. It owns the player's driving
// input, read each physics step from the on-screen driving controls (pedals, steering buttons,
// hand brake) and from the keyboard and gamepad controls named in content, and the two HUD
// roots the game switches between: the driving controls and the character (on-foot) controls,
// plus the get-in button the driving controls show to leave the vehicle.
// One per stage; found with Instance() (null when the stage has none).

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/vehicle/DrivingInput.h"
#include "platform/vehicle/DrivingPedal.h"

namespace oc {

class VehicleManager : public Component {
    OC_COMPONENT(VehicleManager)
public:
    Ref<Object> drivingControls;    // the on-screen driving controls' root
    Ref<Object> characterControls;  // the on-foot controls' root
    Ref<Object> getInButton;        // shown with the driving controls; leaves the vehicle
    Ref<DrivingPedal> throttlePedal, brakePedal, steerLeftButton, steerRightButton, handBrakeButton;

    // Device controls by control path ("<Keyboard>/w", "<Gamepad>/rightTrigger"); the largest
    // value of a list counts.
    std::vector<std::string> throttleControls{"<Keyboard>/w", "<Keyboard>/upArrow", "<Gamepad>/rightTrigger"};
    std::vector<std::string> brakeControls{"<Keyboard>/s", "<Keyboard>/downArrow", "<Gamepad>/leftTrigger"};
    std::vector<std::string> steerLeftControls{"<Keyboard>/a", "<Keyboard>/leftArrow", "<Gamepad>/leftStick/left"};
    std::vector<std::string> steerRightControls{"<Keyboard>/d", "<Keyboard>/rightArrow", "<Gamepad>/leftStick/right"};
    std::vector<std::string> handBrakeControls{"<Keyboard>/space", "<Gamepad>/rightShoulder"};

    static void DeclareFields(Fields<VehicleManager>& f);
    // The stage's manager, or null.
    static VehicleManager* Instance();

    void OnCreate() override;

    // The player's driving input now. Until ResetInputs' release, held controls read 0.
    DrivingInput PlayerInput();
    // Lets go of every on-screen control and ignores the device controls until each is
    // released, so that a key still held from the last ride does not drive the next one.
    void ResetInputs();

    void ShowDrivingControls(bool show);
    void ShowCharacterControls(bool show);
    void ShowGetInButton(bool show);

private:
    struct Channel {
        std::vector<int> controls;
        bool waitRelease = false;
    };
    float Read(Channel& c, const DrivingPedal* pedal);
    static void Resolve(Channel& c, const std::vector<std::string>& paths, const std::string& owner);
    Channel throttle_, brake_, left_, right_, handBrake_;
};

}  // namespace oc
