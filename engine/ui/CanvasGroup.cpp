/*
 * Works out the opacity and interaction an object gets from the groups on it and its ancestors;
 * the three queries share the upward walk in ForGroups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace oc {

void CanvasGroup::DeclareFields(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// f returns false to stop the walk. A disabled group is skipped along with its ignoreParentGroups;
// an enabled one still counts itself before that flag ends the walk.
template <class F>
void ForGroups(const Object& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->object().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!f(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Object& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.8 give 0.4.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const Object& object) {
    bool ok = true;
    // The assignment is also the return value, so the first false ends the walk.
    ForGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::CanvasGroup)
