#pragma once
// A HUD button that lights up while its feature is active (the hook aimed, gliding, aiming).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class Image;
}

class ActivatibleButton : public oc::Component {
    OC_COMPONENT(ActivatibleButton)
public:
    oc::Ref<oc::Image> image;
    oc::Color activeColor{1.0f, 0.85f, 0.2f, 1};
    oc::Color baseColor{1, 1, 1, 1};

    static void DeclareFields(oc::Fields<ActivatibleButton>& f);
    // Tints the image with activeColor / baseColor.
    void Activate();
    void DeActivate();
};
