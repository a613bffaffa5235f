#include "platform/vehicle/DrivingPedal.h"

namespace oc {

void DrivingPedal::ProcessTouches(const std::vector<Touch>& touches) {
    if (fingerId_ >= 0) {
        const Touch* mine = nullptr;
        for (const Touch& t : touches)
            if (t.fingerId == fingerId_) mine = &t;
        if (!mine || mine->phase == TouchPhase::Ended || mine->phase == TouchPhase::Cancelled) fingerId_ = -1;
    }
    if (fingerId_ < 0)
        for (const Touch& t : touches)
            if (t.phase == TouchPhase::Began && Hits(t.position)) {
                fingerId_ = t.fingerId;
                break;
            }
    controlValue_ = (fingerId_ >= 0 || heldByCode_) ? 1.0f : 0.0f;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::DrivingPedal)
