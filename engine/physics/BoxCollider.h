#pragma once
// A box collider: size in the object's local space (metres, scaled and rotated with it).

#include "engine/physics/Collider.h"

namespace oc {

class BoxCollider : public Collider {
    OC_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    Shape WorldShape() const override;
    Vec4 LocalParams() const override { return Vec4(size, 0); }
    static void DeclareFields(Fields<BoxCollider>& f) {
        Collider::DeclareFields(f.As<Collider>());
        f.Add("size", &BoxCollider::size);
    }
};

}  // namespace oc
