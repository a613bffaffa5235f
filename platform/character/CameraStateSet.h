#pragma once
// CameraStateSet: the third-person camera's named framings ("Default", "Aiming", "SRAiming"),
// in content (content/data/character/camera_states.json, asset "CameraStates").

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace oc {

class CameraStateSet : public DataAsset {
    OC_ASSET(CameraStateSet)
public:
    static constexpr const char* kDefaultName = "CameraStates";
    struct State {
        std::string name;
        float distance = 4;      // metres behind the pivot
        float height = 1.6f;     // pivot above the target's feet, × the height modifier
        float right = 0.4f;      // metres to the side (over the shoulder)
        float fieldOfView = 60;  // degrees
        float sensitivity = 1;   // × the camera input
        float smoothSpeed = 8;   // 1/seconds: how fast a smoothed change settles
        static void DeclareFields(Fields<State>& f) {
            f.Add("name", &State::name);
            f.Add("distance", &State::distance);
            f.Add("height", &State::height);
            f.Add("right", &State::right);
            f.Add("fieldOfView", &State::fieldOfView);
            f.Add("sensitivity", &State::sensitivity);
            f.Add("smoothSpeed", &State::smoothSpeed);
        }
    };
    std::vector<State> states;

    const State* Find(const std::string& name) const;

    static void DeclareFields(Fields<CameraStateSet>& f) { f.Add("states", &CameraStateSet::states); }
};

}  // namespace oc
