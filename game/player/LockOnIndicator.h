#pragma once
// The world-space marker over the enemy the target detector picked. One per scene, created
// on first use from "Prefab/UI/LockOnIndicator", hidden at creation. While it shows it hangs
// under the chosen target's lock-on point and turns to face the main camera after each
// frame's animation.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Camera;
}

class LockOnIndicator : public oc::Component {
    OC_COMPONENT(LockOnIndicator)
public:
    static constexpr const char* kTemplateAddress = "Prefab/UI/LockOnIndicator";
    static constexpr bool kSurvivesSceneLoads = false;

    oc::Ref<oc::Camera> mainCam;

    static void DeclareFields(oc::Fields<LockOnIndicator>&) {}

    static LockOnIndicator* Instance();
    static bool HaveInstance();

    void OnCreate() override;
    void OnLateUpdate() override;

    // Shown, and its target is not parked.
    bool isShowing() const;
    // Hangs the marker under point and shows it.
    void AttachTo(oc::Transform& point);
    void Hide();
};
