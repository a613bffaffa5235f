#pragma once
// A blob shadow on the ground below an object, shown only within 75 m of the main camera.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Camera;
}

class SimpleShadow : public oc::Component {
    OC_COMPONENT(SimpleShadow)
public:
    static constexpr float kShowDistance = 75;
    static constexpr float kRayLength = 500;

    float heightAdjust = 0.05f;                 // metres above the ground
    std::vector<std::string> shadowLayer{"Ground"};  // what counts as ground
    oc::Ref<oc::Object> shadow;                 // the blob
    oc::Ref<oc::Object> targetTransform;        // what casts it; this object when empty
    oc::Ref<oc::Camera> mainCam;

    static void DeclareFields(oc::Fields<SimpleShadow>& f);
    void OnStart() override;
    void OnUpdate() override;

private:
    std::uint32_t mask_ = 0;
};
