/*
 * Eases a bike's body towards a lean set by steering and speed.
 */
#include "platform/vehicle/BikeControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace oc {

void BikeControl::OnDriven(float dt) {
    Object* lean = leanBody.get();
    if (!lean || maxSteerAngle <= 0) return;
    const float share = std::min(1.0f, std::abs(forwardSpeed) / std::max(1.0f, topSpeed * 0.5f));
    // Steering right leans negative: at half of maxSteerAngle, with maxLean 25 and share 1, the
    // target is -12.5 degrees.
    const float want = -steerAngle / maxSteerAngle * maxLean * share;
    lean_ += (want - lean_) * std::min(1.0f, 5 * dt);
    Vec3 e = lean->transform().localEulerAngles();
    lean->transform().SetLocalEulerAngles({e.x, e.y, lean_});
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::BikeControl)
