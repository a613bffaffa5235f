/*
 * Moves one marker from target to target by reparenting it, and turns it towards the camera in the
 * late update.
 */
#include "game/player/LockOnIndicator.h"

#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/render/Camera.h"

OC_REGISTER_COMPONENT(LockOnIndicator)

LockOnIndicator* LockOnIndicator::Instance() { return oc::TemplateSingleton<LockOnIndicator>::Instance(); }
bool LockOnIndicator::HaveInstance() { return oc::TemplateSingleton<LockOnIndicator>::HaveInstance(); }

void LockOnIndicator::OnCreate() {
    oc::TemplateSingleton<LockOnIndicator>::SetInstance(this);
    object().SetActive(false);
}

void LockOnIndicator::OnLateUpdate() {
    if (!mainCam || !mainCam->isActiveAndEnabled()) mainCam = oc::Camera::main();
    if (!mainCam) return;
    const oc::Vec3 toCamera = mainCam->transform().position() - transform().position();
    // The squared length is compared, so 1e-8 means 0.1 mm; nearer than that there is no usable
    // direction and the old rotation stays.
    if (glm::dot(toCamera, toCamera) > 1e-8f) transform().SetRotation(oc::LookRotation(toCamera));
}

bool LockOnIndicator::isShowing() const { return object().activeInHierarchy(); }

void LockOnIndicator::AttachTo(oc::Transform& point) {
    transform().SetParent(nullptr);
    transform().SetParent(&point, false);
    object().SetActive(true);
    // Scale and position are relative to the parent, so they are reset only once the marker hangs
    // under the new point.
    transform().SetLocalScale(oc::Vec3(1));
    transform().SetLocalPosition(oc::Vec3(0));
}

void LockOnIndicator::Hide() { object().SetActive(false); }
