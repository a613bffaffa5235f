#pragma once
// On a world object: a HUD element that follows the object on screen while it is enabled.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class RectTransform;
}

class WorldSpaceOverlayElement : public oc::Component {
    OC_COMPONENT(WorldSpaceOverlayElement)
public:
    oc::Ref<oc::RectTransform> element;

    static void DeclareFields(oc::Fields<WorldSpaceOverlayElement>& f) {
        f.Add("element", &WorldSpaceOverlayElement::element);
    }
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
};
