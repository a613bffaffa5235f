#pragma once
// VehicleCamera: the vehicle package's follow camera. While enabled it places the camera
// object (the scene's main camera when not set) behind and above its target, pitched down by
// `angle` degrees, `distance` metres back and `height` metres up, swinging round smoothly as the
// target turns; or, after NextView, at one of the target's alternative viewpoints. Its enabled
// flag is the switch the game turns while the player drives; the third-person camera moves
// the same camera object on foot, so whatever reads the main camera sees the driving view.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class VehicleCamera : public Component {
    OC_COMPONENT(VehicleCamera)
public:
    Ref<Object> target;
    Ref<Object> cameraObject;          // what is moved; the main camera when not set
    std::vector<Ref<Object>> cameraViews;  // alternative viewpoints, usually children of the vehicle
    float distance = 5;                // metres
    float height = 1;                  // metres
    float angle = 20;                  // pitch, degrees down
    float followSpeed = 4;             // how fast the camera swings behind, per second
    int currentView = -1;              // -1: follow; else an index of cameraViews

    static void DeclareFields(Fields<VehicleCamera>& f) {
        f.Add("target", &VehicleCamera::target);
        f.Add("cameraObject", &VehicleCamera::cameraObject);
        f.Add("cameraViews", &VehicleCamera::cameraViews);
        f.Add("distance", &VehicleCamera::distance);
        f.Add("height", &VehicleCamera::height);
        f.Add("angle", &VehicleCamera::angle);
        f.Add("followSpeed", &VehicleCamera::followSpeed);
    }

    void SetTarget(Object* t);
    // Follow, then each viewpoint in turn, then follow again.
    void NextView();
    // Places the camera now; snap skips the smoothing.
    void UpdateCamera(float seconds, bool snap);
    Object* cameraTarget() const;  // the object moved now, or null

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    float yaw_ = 0;
    bool placed_ = false;
};

}  // namespace oc
