#pragma once
// A route guide: the navigation-mesh path from its target (the guide's own position) to the
// player, drawn on the minimap and, while the quest manager asks for it, on the ground.
//
// Budget: a path is computed every updateFrequency seconds of game time; the ends are sampled
// onto the mesh only on the first computation and after every forceRecalculateAt reuses.
// Between computations only the two end points move. Without a path found, the last route is
// kept with live ends; with none ever found nothing is drawn.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMeshPath.h"

namespace oc {
class LineRenderer;
}

class MMapGuide : public oc::Component {
    OC_COMPONENT(MMapGuide)
public:
    oc::Ref<oc::LineRenderer> miniMapGuide;
    oc::Ref<oc::LineRenderer> groundGuide;
    float updateFrequency = 0.1f;  // game seconds
    float updateCD = 0;
    int forceRecalculateAt = 5;
    int skipUpdateCount = 0;
    std::vector<oc::Vec3> path;
    float sampleDis = 10;  // metres
    float validYStart = 0, validYEnd = 0;
    bool havePath = false;
    // How many paths were computed (reports and tests).
    int pathQueries = 0;

    MMapGuide();

    static void DeclareFields(oc::Fields<MMapGuide>& f);

    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Recalculate(oc::Vec3& a, oc::Vec3& c);
    float baseStartWidth_ = 1, baseEndWidth_ = 1;
    // Kept between computations, so that a new path reuses the last one's storage.
    oc::NavMeshPath found_;
    // Buffers for the lines' points, made with the guide (a quest point's guide is made with
    // the city and first runs when the point is activated mid-play); the lines take them then.
    std::vector<oc::Vec3> miniMapRoom_, groundRoom_;
};
