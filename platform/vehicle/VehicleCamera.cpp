/*
 * Moves the camera object in each late update, either onto a chosen viewpoint or behind the
 * target. The heading is smoothed from frame to frame in yaw_, and clearing placed_, as SetTarget
 * and OnEnable do, makes the next update snap.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace oc {

void VehicleCamera::SetTarget(Object* t) {
    target = t;
    currentView = -1;
    placed_ = false;
}

void VehicleCamera::NextView() {
    ++currentView;
    // Stepping past the last viewpoint returns to following; with no viewpoints the value stays
    // -1.
    if (currentView >= static_cast<int>(cameraViews.size())) currentView = -1;
}

Object* VehicleCamera::cameraTarget() const {
    if (Object* o = cameraObject.get()) return o;
    Camera* main = Camera::mainOf(engine());
    return main ? &main->object() : nullptr;
}

void VehicleCamera::OnEnable() { placed_ = false; }

void VehicleCamera::OnLateUpdate() { UpdateCamera(static_cast<float>(engine().time().deltaTime()), !placed_); }

void VehicleCamera::UpdateCamera(float seconds, bool snap) {
    Object* cam = cameraTarget();
    Object* t = target.get();
    if (!cam || !t) return;
    if (currentView >= 0 && currentView < static_cast<int>(cameraViews.size()))
        if (Object* view = cameraViews[static_cast<std::size_t>(currentView)].get()) {
            cam->transform().SetPositionAndRotation(view->transform().position(), view->transform().rotation());
            placed_ = true;
            return;
        }
    const Vec3 f = t->transform().forward();
    const float targetYaw = glm::degrees(std::atan2(f.x, f.z));
    if (snap || !std::isfinite(yaw_)) {
        yaw_ = targetYaw;
    } else {
        float d = std::fmod(targetYaw - yaw_ + 540.0f, 360.0f) - 180.0f;
        yaw_ += d * std::min(1.0f, followSpeed * seconds);
    }
    const Quat rot = EulerToQuat({angle, yaw_, 0});
    const Vec3 pivot = t->transform().position() + Vec3(0, height, 0);
    // The offset runs along the pitched view axis, so it also adds height: distance 5, angle 20
    // and height 1 put the camera about 4.7 metres back and 2.7 up.
    cam->transform().SetPositionAndRotation(pivot - rot * Vec3(0, 0, distance), rot);
    placed_ = true;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::VehicleCamera)
