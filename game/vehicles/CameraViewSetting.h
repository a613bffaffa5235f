#pragma once
// How the vehicle camera frames a vehicle: its alternative viewpoints and the follow distance,
// height and pitch.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"

struct CameraViewSetting {
    std::vector<oc::Ref<oc::Object>> cameraViews;
    float distance = 5;  // metres
    float height = 1;    // metres
    float Angle = 20;    // degrees down

    static void DeclareFields(oc::Fields<CameraViewSetting>& f) {
        f.Add("cameraViews", &CameraViewSetting::cameraViews);
        f.Add("distance", &CameraViewSetting::distance);
        f.Add("height", &CameraViewSetting::height);
        f.Add("Angle", &CameraViewSetting::Angle);
    }
};
