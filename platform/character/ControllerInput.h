#pragma once
// ControllerInput: feeds the character controller, the third-person camera and the shooter
// from the player's input, each frame while enabled.
//
// Movement comes from the axes named horizontalAxis/verticalAxis, the camera from
// mouseXAxis/mouseYAxis, read through an IAxisSource (set by the input layer; without one the
// axes read 0). lockInput holds movement and attacks (the camera still turns); lockCameraInput
// holds the camera. While the attack is held (SetAttackHeld) and the shot input is on, the
// current firearm shoots at the camera's aim point; with no firearm, the melee attack strikes.
// lockedHipFireAim is the aim mode the game toggles; it turns on strafing while set.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "platform/character/IAxisSource.h"
#include "platform/character/CharacterController.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ThirdPersonCamera.h"

namespace oc {


class ControllerInput : public Component {
    OC_COMPONENT(ControllerInput)
public:
    std::string horizontalAxis = "VirtualHorizontal";
    std::string verticalAxis = "VirtualVertical";
    std::string mouseXAxis = "VirtualMouseX";
    std::string mouseYAxis = "VirtualMouseY";
    float cameraSensitivity = 1;
    float aimDistance = 100;  // metres
    bool lockInput = false;
    bool lockCameraInput = false;
    bool shotInputEnabled = true;
    bool lockedHipFireAim = false;
    Ref<Object> leftHandIKTarget;
    Ref<Object> rightHandIKTarget;
    Ref<CharacterController> controller;  // found on the same object when not set
    Ref<ShooterComponent> shooter;
    Ref<MeleeAttack> melee;
    Ref<ThirdPersonCamera> tpCamera;      // the scene's when not set
    Ref<Object> arm;                      // the shooting arm, re-found by ReinitArm

    IAxisSource* axisSource = nullptr;

    CharacterController* cc() const { return controller.get(); }
    ThirdPersonCamera* camera() const { return tpCamera.get(); }
    // Copies the movement axes into the controller now (honours lockInput).
    void ReadMovementInput();
    // Feeds the camera axes to the camera now (honours lockCameraInput).
    void ReadCameraInput();
    void SetAttackHeld(bool held) { attackHeld_ = held; }
    bool attackHeld() const { return attackHeld_; }
    // One attack press: shoot once or strike once.
    bool AttackOnce();
    void JumpInput();
    void ChangeCameraState(const std::string& state, bool smooth);
    void ResetCameraState();
    void CancelReload();
    // The arm bones moved (a new body): find the shooting arm again.
    void ReinitArm();
    void ClearHandIK() {
        leftHandIKTarget = nullptr;
        rightHandIKTarget = nullptr;
    }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    static void DeclareFields(Fields<ControllerInput>& f) {
        f.Add("horizontalAxis", &ControllerInput::horizontalAxis);
        f.Add("verticalAxis", &ControllerInput::verticalAxis);
        f.Add("mouseXAxis", &ControllerInput::mouseXAxis);
        f.Add("mouseYAxis", &ControllerInput::mouseYAxis);
        f.Add("cameraSensitivity", &ControllerInput::cameraSensitivity);
        f.Add("aimDistance", &ControllerInput::aimDistance);
        f.Add("lockInput", &ControllerInput::lockInput);
        f.Add("lockCameraInput", &ControllerInput::lockCameraInput);
        f.Add("shotInputEnabled", &ControllerInput::shotInputEnabled);
        f.Add("controller", &ControllerInput::controller);
        f.Add("shooter", &ControllerInput::shooter);
        f.Add("melee", &ControllerInput::melee);
        f.Add("tpCamera", &ControllerInput::tpCamera);
    }

private:
    float Axis(const std::string& name) const { return axisSource ? axisSource->GetAxis(name) : 0.0f; }
    bool attackHeld_ = false;
    double cameraLookupAt_ = 0;
};

}  // namespace oc
