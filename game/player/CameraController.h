#pragma once
// The follow camera of the glide and of scripted shots: after each frame's animation it
// turns with the swipe (unless lockRotation) and sits cameraOffset metres behind its target
// along its own view direction.
//
// Turning: yaw += swipe x × 0.75 × sensitivityX, pitch value rotationY += swipe y × 0.75 ×
// sensitivityY clamped to [minimumY, maximumY] (degrees); the camera slerps to the angles
// (−rotationY, yaw, 0) with factor 10 × frame time. The swipe is the swipe area's delta.
// Occlusion: a ray from the target backwards (layers "Default" and "Obstacle", up to
// cameraOffset) that hits less than 4 m from the camera puts the camera on the hit point; a
// farther hit puts it 4 m behind the target. When enabled, the camera glides from where it
// was into its follow position over 1 s.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Tween.h"

namespace oc {
class Camera;
}

class CameraController : public oc::Component {
    OC_COMPONENT(CameraController)
public:
    static constexpr float kSwipeScale = 0.75f;
    static constexpr float kTurnRate = 10;        // slerp factor per second
    static constexpr float kNearOcclusion = 4;    // metres
    static constexpr double kEnableBlend = 1;     // seconds

    oc::Ref<oc::Camera> camera;
    oc::Ref<oc::Object> target;
    float cameraOffset = 6;       // metres behind the target
    bool lockRotation = false;    // swipes do not turn the camera
    bool isFollowing = false;
    float sensitivityX = 60, sensitivityY = 3;
    float minimumY = -70, maximumY = 70;     // pitch limits, degrees
    float minimumX = -360, maximumX = 360;   // yaw limits (not applied)
    float rotationY = -20, rotationX = 0;    // pitch (sign inverted) and yaw, degrees
    oc::Vec3 enableOffset{0, 0, 0};
    oc::RaycastHit hit;

    static void DeclareFields(oc::Fields<CameraController>& f);

    oc::Camera* Camera() const { return camera.get(); }
    void SetTargetFollow(oc::Object* followTarget) { target = followTarget; }
    oc::Object* CurrentTarget() const { return target.get(); }
    // Turning it on without a target logs a line and follows anyway.
    void SetFollow(bool on);
    void StartFollow() { SetFollow(true); }
    // Unlocking takes the current rotation as the new yaw and pitch.
    void SetLockRotation(bool locked);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void TakeAngles();
    oc::Vec3 IdealPosition() const;
    oc::Tween blend_;
};
