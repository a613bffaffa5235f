/*
 * Turns the object on each late update, using the camera found at start.
 */
#include "game/overlays/FaceTowardCam.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

OC_REGISTER_COMPONENT(FaceTowardCam)

void FaceTowardCam::OnStart() {
    if (oc::Camera* c = oc::Camera::mainOf(engine())) cam = &c->object();
}

void FaceTowardCam::OnLateUpdate() {
    if (!cam) return;
    transform().LookAt(cam->transform().position());
    const oc::Vec3 e = transform().eulerAngles();
    // Keeps only the yaw, turned half round: 30 becomes 210, with no pitch or roll.
    transform().SetEulerAngles({0, e.y + 180, 0});
}
