/*
 * Keeps a flat blob under a target by casting a ray down each frame. OnStart resolves the camera,
 * the default target and the layer mask; OnUpdate first decides by camera distance whether the
 * blob shows, then places it.
 */
#include "game/overlays/SimpleShadow.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

OC_REGISTER_COMPONENT(SimpleShadow)

void SimpleShadow::DeclareFields(oc::Fields<SimpleShadow>& f) {
    f.Add("heightAdjust", &SimpleShadow::heightAdjust);
    f.Add("shadowLayer", &SimpleShadow::shadowLayer);
    f.Add("shadow", &SimpleShadow::shadow);
    f.Add("targetTransform", &SimpleShadow::targetTransform);
}

void SimpleShadow::OnStart() {
    mainCam = oc::Camera::mainOf(engine());
    if (!targetTransform) targetTransform = &object();
    // Computed once: later changes to shadowLayer do not reach the ray.
    mask_ = engine().layers().GetMask(shadowLayer);
}

void SimpleShadow::OnUpdate() {
    if (!shadow || !targetTransform) return;
    const oc::Vec3 at = targetTransform->transform().position();
    if (!mainCam || glm::distance(mainCam->transform().position(), at) > kShowDistance) {
        shadow->SetActive(false);
        return;
    }
    shadow->SetActive(true);
    oc::RaycastHit hit;
    auto* physics = engine().system<oc::Physics>();
    // From a little above the target: a ray that starts on the ground would begin inside it.
    if (physics && physics->Raycast(at + oc::Vec3(0, 0.5f, 0), {0, -1, 0}, hit, kRayLength, mask_,
                                     oc::QueryTriggerInteraction::Ignore)) {
        // Ground at y = 2 puts the blob at 2.05 by default, clear of the surface. When the ray
        // misses, the blob keeps its last position.
        shadow->transform().SetPositionAndRotation({at.x, hit.point.y + heightAdjust, at.z}, oc::Quat(1, 0, 0, 0));
    }
}
