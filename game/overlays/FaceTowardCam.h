#pragma once
// Turns an object about the vertical axis so that its back faces the camera: world-space text
// and pictures then read correctly from it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class FaceTowardCam : public oc::Component {
    OC_COMPONENT(FaceTowardCam)
public:
    oc::Ref<oc::Object> cam;  // the main camera's object, found at start

    void OnStart() override;
    void OnLateUpdate() override;
};
