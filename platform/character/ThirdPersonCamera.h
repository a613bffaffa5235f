#pragma once
// ThirdPersonCamera: keeps its object (the main camera) behind and above a target, orbiting
// by the camera input (yaw and pitch in degrees per unit of input), framed by the current
// camera state. A state change either snaps or settles smoothly; ResetState returns to
// "Default". The pivot height scales with heightModifier (taller bodies). A ray from the
// pivot to the camera against collisionLayers pulls the camera in front of walls (a sphere of
// wallOffset radius, so no corner of the near plane pokes through); pulled closer than
// closeDistance it rises over the target's head (closeLift metres per metre short), so the
// body never fills the view.
// Each late update reads the input fed since the last frame (by the controller input, or by
// hand through FeedInput when that is disabled) and places the camera.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "platform/character/CameraStateSet.h"

namespace oc {

class ThirdPersonCamera : public Component {
    OC_COMPONENT(ThirdPersonCamera)
public:
    static constexpr const char* kDefaultState = "Default";
    Ref<Object> target;
    const CameraStateSet* states = nullptr;  // "CameraStates" when not set
    float heightModifier = 1;
    float yaw = 0, pitch = 10;              // degrees
    float minPitch = -40, maxPitch = 70;
    float inputSpeed = 120;                 // degrees per unit of input
    std::vector<std::string> collisionLayers;  // empty: no wall check
    float wallOffset = 0.2f;
    float closeDistance = 1.4f;  // metres from the pivot
    float closeLift = 0.8f;

    const std::string& currentState() const { return stateName_; }
    float fieldOfView() const { return cur_.fieldOfView; }
    // Unknown names are logged and ignored.
    void ChangeState(const std::string& name, bool smooth);
    void ResetState();
    void SetTarget(Object* t) { target = t; }
    // Back to the target it started with.
    void ResetTarget() { target = initialTarget_; }
    // Adds camera input (x turns, y tilts) for the next placement.
    void FeedInput(float x, float y);
    // Places the camera now (the late update calls it).
    void UpdateCamera(float seconds);
    Vec3 pivot() const;
    // The point the camera looks at within maxDistance (what it hits on mask, else the far
    // point), ignoring ignoreRoot's colliders.
    Vec3 AimPoint(float maxDistance, std::uint32_t mask, const Object* ignoreRoot);

    void OnCreate() override;
    void OnLateUpdate() override;

    static void DeclareFields(Fields<ThirdPersonCamera>& f) {
        f.Add("target", &ThirdPersonCamera::target);
        f.Add("states", &ThirdPersonCamera::states);
        f.Add("heightModifier", &ThirdPersonCamera::heightModifier);
        f.Add("yaw", &ThirdPersonCamera::yaw);
        f.Add("pitch", &ThirdPersonCamera::pitch);
        f.Add("minPitch", &ThirdPersonCamera::minPitch);
        f.Add("maxPitch", &ThirdPersonCamera::maxPitch);
        f.Add("inputSpeed", &ThirdPersonCamera::inputSpeed);
        f.Add("collisionLayers", &ThirdPersonCamera::collisionLayers);
        f.Add("wallOffset", &ThirdPersonCamera::wallOffset);
        f.Add("closeDistance", &ThirdPersonCamera::closeDistance);
        f.Add("closeLift", &ThirdPersonCamera::closeLift);
    }

private:
    CameraStateSet::State cur_, want_;
    std::string stateName_ = kDefaultState;
    bool smoothing_ = false;
    Vec2 pending_{0, 0};
    Ref<Object> initialTarget_;
    std::uint32_t wallMask_ = 0;
    std::vector<RaycastHit> scratch_;
};

}  // namespace oc
