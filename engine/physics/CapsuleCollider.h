#pragma once
// A capsule collider: radius and total height (metres, caps included) along a local axis
// (direction 0 = X, 1 = Y, 2 = Z).

#include "engine/physics/Collider.h"

namespace oc {

class CapsuleCollider : public Collider {
    OC_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Shape WorldShape() const override;
    Vec4 LocalParams() const override { return Vec4(radius, height, float(direction), 0); }
    static void DeclareFields(Fields<CapsuleCollider>& f) {
        Collider::DeclareFields(f.As<Collider>());
        f.Add("radius", &CapsuleCollider::radius);
        f.Add("height", &CapsuleCollider::height);
        f.Add("direction", &CapsuleCollider::direction);
    }
};

}  // namespace oc
