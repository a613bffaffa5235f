#include "apps/runner/Autopilot.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PopupGDPR.h"

namespace overcity {

bool Autopilot::Tap(oc::Engine& engine, const oc::RectTransform& target) {
    if (fingerDown_) return false;
    oc::Vec3 c[4];
    target.GetWorldCorners(c);
    const oc::Vec3 centre = (c[0] + c[2]) * 0.5f;
    engine.system<oc::InputSystem>()->TouchDown(kFinger, {centre.x, centre.y});
    fingerDown_ = true;
    ++taps_;
    return true;
}

void Autopilot::BeforeFrame(oc::Engine& engine) {
    auto* input = engine.system<oc::InputSystem>();
    if (!input) return;
    if (fingerDown_) {
        input->TouchUp(kFinger);
        fingerDown_ = false;
        return;
    }
    // Consent first: agree, as most players do.
    for (PopupGDPR* popup : engine.world().FindObjectsOfType<PopupGDPR>())
        if (popup->btnAgree && popup->btnAgree->isActiveAndEnabled())
            if (const auto* rect = popup->btnAgree->GetComponent<oc::RectTransform>()) {
                Tap(engine, *rect);
                return;
            }
}

}  // namespace overcity
