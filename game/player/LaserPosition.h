#pragma once
// One laser emitter in a character's head: its beam is the line renderer on the same object,
// hidden until the laser fires.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class LineRenderer;
}

class LaserPosition : public oc::Component {
    OC_COMPONENT(LaserPosition)
public:
    oc::Ref<oc::LineRenderer> line;  // the same object's

    static void DeclareFields(oc::Fields<LaserPosition>&) {}

    void OnCreate() override;
    void OnStart() override;

    void EndVisual();
    // Shows the beam from this emitter to target (world metres).
    void ShotVisual(const oc::Vec3& target);
};
