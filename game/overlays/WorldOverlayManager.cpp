/*
 * Converts world points to positions inside a container rectangle and looks after the elements
 * parked there. Add takes an element in, GetRelativePosition says where it belongs on a given
 * frame, and Return hands it back through a routine that waits a frame before judging the owner's
 * state.
 */
#include "game/overlays/WorldOverlayManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

OC_REGISTER_COMPONENT(WorldOverlayManager)

void WorldOverlayManager::OnCreate() { mainCam = oc::Camera::mainOf(engine()); }

void WorldOverlayManager::Add(oc::RectTransform& element) {
    if (container) element.transform().SetParent(&container->transform(), false);
}

void WorldOverlayManager::Return(oc::RectTransform& element, oc::Transform& owner) {
    if (object().activeInHierarchy()) StartRoutine(WaitReturn(&element, &owner.object()));
}

oc::Routine WorldOverlayManager::WaitReturn(oc::Ref<oc::RectTransform> element, oc::Ref<oc::Object> owner) {
    co_await oc::NextFrame();
    if (!element) co_return;
    if (!owner) {
        engine().world().Destroy(&element->object());
    } else if (!owner->activeInHierarchy()) {
        element->transform().SetParent(&owner->transform(), false);
    }
}

oc::Vec3 WorldOverlayManager::GetRelativePosition(const oc::Vec3& worldPos, const oc::RectTransform& element) const {
    if (!container) return {0, 0, 0};
    oc::Camera* cam = mainCam ? mainCam.get() : oc::Camera::mainOf(engine());
    if (!cam) return {0, 0, 0};
    const oc::Vec3 screen = cam->WorldToScreenPoint(worldPos);
    oc::Vec2 local{0, 0};
    container->ScreenPointToLocalPoint({screen.x, screen.y}, local);
    float x = local.x, y = local.y;
    const oc::Vec2 size = container->size(), own = element.size();
    // In a container 1000 wide, a mirrored x of 200 becomes -500 - 200 = -700, which the clamp
    // below brings to the left edge.
    if (screen.z < 0) {
        // Behind the camera the projection mirrors: push past the opposite edge, to the side
        // where the point really is.
        x = size.x * 0.5f * (-x > 0 ? 1.0f : -1.0f) - x;
        y = -y;
    }
    // Limits assume a centred container: x keeps half the element's width free on both sides, y
    // its full height at the top only. The element must fit the container, since std::clamp needs
    // low <= high.
    x = std::clamp(x, (own.x - size.x) * 0.5f, (size.x - own.x) * 0.5f);
    y = std::clamp(y, -size.y * 0.5f, size.y * 0.5f - own.y);
    return {x, y, 0};
}
