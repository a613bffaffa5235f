#pragma once
// The trace of a shot: StartLine remembers where the projectile set off; the first End
// after that draws the line from there to the hit point. Called from the projectile
// template's events.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class LineRenderer;
struct RaycastHit;
}  // namespace oc

class AutoLineRenderer : public oc::Component {
    OC_COMPONENT(AutoLineRenderer)
public:
    oc::Ref<oc::LineRenderer> visual;
    oc::Vec3 origin{0, 0, 0};
    bool ended = false;

    static void DeclareFields(oc::Fields<AutoLineRenderer>& f);

    void StartLine();
    void End(const oc::RaycastHit& hit);
    void End(const oc::Vec3& point);
};
