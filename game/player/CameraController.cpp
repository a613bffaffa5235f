/*
 * Orbits a camera behind a target from swipe input, in late update. Each frame turns the transform
 * first and then places it cameraOffset behind the target along the new forward axis, or closer
 * when a ray hits something. OnEnable measures how far the camera stands from that place and a
 * tween shrinks the difference, enableOffset, to zero, which OnLateUpdate adds in.
 */
#include "game/player/CameraController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/player/RotationJoystick.h"

OC_REGISTER_COMPONENT(CameraController)

void CameraController::DeclareFields(oc::Fields<CameraController>& f) {
    f.Add("camera", &CameraController::camera);
    f.Add("target", &CameraController::target);
    f.Add("cameraOffset", &CameraController::cameraOffset);
    f.Add("lockRotation", &CameraController::lockRotation);
    f.Add("isFollowing", &CameraController::isFollowing);
    f.Add("sensitivityX", &CameraController::sensitivityX);
    f.Add("sensitivityY", &CameraController::sensitivityY);
    f.Add("minimumY", &CameraController::minimumY);
    f.Add("maximumY", &CameraController::maximumY);
    f.Add("minimumX", &CameraController::minimumX);
    f.Add("maximumX", &CameraController::maximumX);
    f.Add("rotationY", &CameraController::rotationY);
    f.Add("rotationX", &CameraController::rotationX);
}

void CameraController::SetFollow(bool on) {
    // Only a notice: the flag is still set, and OnLateUpdate waits until a target exists.
    if (on && !target)
        oc::Log::Info("isFollow is set to true but there is no target is set! SetTargetFollow must be called first!");
    isFollowing = on;
}

void CameraController::SetLockRotation(bool locked) {
    // The transform may have been turned while locked; reading its angles here keeps the first
    // unlocked frame from swinging back to the old pitch.
    if (!locked) TakeAngles();
    lockRotation = locked;
}

void CameraController::TakeAngles() {
    const oc::Vec3 e = transform().localEulerAngles();
    // Pitch is stored with its sign flipped, so an x angle of 20 gives -20; OnLateUpdate negates
    // it again when building the rotation.
    rotationY = -oc::WrapAngle(e.x);
    rotationX = e.y;
}

oc::Vec3 CameraController::IdealPosition() const {
    return target->transform().position() - transform().forward() * cameraOffset;
}

void CameraController::OnEnable() {
    if (!camera) camera = GetComponent<oc::Camera>();
    TakeAngles();
    blend_.Kill();
    enableOffset = oc::Vec3(0);
    if (!target) return;
    // A camera 3 m away from its ideal place starts with a 3 m offset and glides in instead of
    // jumping.
    enableOffset = transform().position() - IdealPosition();
    blend_ = oc::Tweens::To<oc::Vec3>([this] { return enableOffset; }, [this](const oc::Vec3& v) { enableOffset = v; },
                                      oc::Vec3(0), kEnableBlend, this);
}

// The tween writes into this component, so it must not outlive the enabled state.
void CameraController::OnDisable() { blend_.Kill(); }

void CameraController::OnLateUpdate() {
    if (!target || !isFollowing) return;
    oc::Transform& t = transform();
    if (!lockRotation) {
        const oc::Vec2 swipe = RotationJoystick::delta();
        const float yaw = t.localEulerAngles().y + swipe.x * kSwipeScale * sensitivityX;
        // Clamping the stored pitch, not just the result, means a swipe past the limit builds up
        // no excess to be undone first.
        rotationY = std::clamp(rotationY + swipe.y * kSwipeScale * sensitivityY, minimumY, maximumY);
        rotationX = yaw;
        // The share of the turn made this frame; capped at 1 so that a long frame reaches the goal
        // and does not pass it.
        const float k = std::clamp(kTurnRate * float(engine().time().deltaTime()), 0.0f, 1.0f);
        t.SetLocalRotation(glm::slerp(t.localRotation(), oc::EulerToQuat(oc::Vec3(-rotationY, yaw, 0)), k));
    }
    const oc::Vec3 from = target->transform().position();
    // Read after the rotation above, so the position matches this frame's view direction.
    const oc::Vec3 back = -t.forward();
    const std::uint32_t mask = engine().layers().GetMask({"Default", "Obstacle"});
    // The ray runs from the target towards the camera, so it meets the obstacle nearest the target
    // first.
    if (oc::Physics::Instance().Raycast(from, back, hit, cameraOffset, mask)) {
        if (glm::distance(hit.point, t.position()) < kNearOcclusion) t.SetPosition(hit.point);
        else t.SetPosition(from + back * kNearOcclusion);
    } else {
        t.SetPosition(from + back * cameraOffset + enableOffset);
    }
}
