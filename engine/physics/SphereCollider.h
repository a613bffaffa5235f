#pragma once
// A sphere collider: radius in metres, scaled by the object's largest scale axis.

#include "engine/physics/Collider.h"

namespace oc {

class SphereCollider : public Collider {
    OC_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    Shape WorldShape() const override;
    Vec4 LocalParams() const override { return Vec4(radius, 0, 0, 0); }
    static void DeclareFields(Fields<SphereCollider>& f) {
        Collider::DeclareFields(f.As<Collider>());
        f.Add("radius", &SphereCollider::radius);
    }
};

}  // namespace oc
