#pragma once
// The player's parts that its features work with, gathered once by the control layer and
// handed to the traversal and the abilities (and refreshed when the body or the HUD changes:
// the hook line belongs to the current body, the cross-hair and the buttons to the HUD's
// player view). Features read
// through this record instead of through the control object; what the movement mode sets on
// these parts (controller, input, gravity, cameras) is the movement owner's alone.

#include "engine/core/Ref.h"
#include "game/core/HudViews.h"

namespace oc {
class Animator;
class AudioSource;
class Camera;
class CharacterController;
class ControllerInput;
class FreeClimb;
class LineRenderer;
class Object;
class Rigidbody;
class WeaponHolster;
}  // namespace oc
class CameraController;
class CrossHair;
class ExtraPlayerControl;
class PlayerMovement;

struct PlayerParts {
    oc::Ref<ExtraPlayerControl> control;  // aim, the body, the stage's player
    oc::Ref<PlayerMovement> movement;
    oc::Ref<oc::CharacterController> controller;
    oc::Ref<oc::ControllerInput> input;
    oc::Ref<oc::Rigidbody> body;
    oc::Ref<oc::FreeClimb> climb;
    oc::Ref<oc::Animator> animator;
    oc::Ref<oc::WeaponHolster> weapons;
    oc::Ref<oc::AudioSource> audio;
    oc::Ref<oc::Camera> mainCam;
    oc::Ref<CameraController> glideCam;  // the follow camera on the main camera
    oc::Ref<oc::Object> glideCamPos;     // what the glide camera follows
    oc::Ref<CrossHair> crosshair;        // the HUD's, once the scene runs
    oc::Ref<oc::LineRenderer> hookLine;  // the current body's
    PlayerHudView hud;                   // the HUD's buttons and cross-hair, once the scene runs

    // The controller is climbing (the climb add-on moves the body then).
    bool climbing() const;
};
