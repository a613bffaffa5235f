#pragma once
// The HUD's layer of elements that follow points of the world on screen, kept inside the HUD
// and pinned to a side edge when their point is behind the camera.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace oc {
class Camera;
class RectTransform;
}  // namespace oc

class WorldOverlayManager : public oc::Component {
    OC_COMPONENT(WorldOverlayManager)
public:
    oc::Ref<oc::RectTransform> container;
    oc::Ref<oc::Camera> mainCam;

    static void DeclareFields(oc::Fields<WorldOverlayManager>& f) {
        f.Add("container", &WorldOverlayManager::container);
    }
    void OnCreate() override;

    // Moves the element under the container, keeping its local placement.
    void Add(oc::RectTransform& element);
    // One frame later: back under its owner when the owner is inactive, destroyed when the
    // owner is gone, left in place when the owner is active again.
    void Return(oc::RectTransform& element, oc::Transform& owner);
    // The element's local position in the container for a world point.
    oc::Vec3 GetRelativePosition(const oc::Vec3& worldPos, const oc::RectTransform& element) const;

private:
    oc::Routine WaitReturn(oc::Ref<oc::RectTransform> element, oc::Ref<oc::Object> owner);
};
