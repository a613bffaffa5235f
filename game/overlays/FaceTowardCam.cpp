#include "game/overlays/FaceTowardCam.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

OC_REGISTER_COMPONENT(FaceTowardCam)

void FaceTowardCam::OnStart() {
    if (oc::Camera* c = oc::Camera::mainOf(engine())) cam = &c->object();
}

void FaceTowardCam::OnLateUpdate() {
    if (!cam) return;
    // The yaw LookAt would leave, turned half round; worked out before anything is written,
    // so the rotation is set once a frame.
    oc::Transform& t = transform();
    t.SetEulerAngles({0, oc::QuatToYaw(t.RotationLookingAt(cam->transform().position())) + 180, 0});
}
