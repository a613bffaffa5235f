/*
 * Collects the child objects once at creation, then switches them on or off by chance at each
 * enabling, using the engine's random source.
 */
#include "game/population/RandomModel.h"

#include <algorithm>

#include "engine/core/Engine.h"

OC_REGISTER_COMPONENT(RandomModel)

void RandomModel::DeclareFields(oc::Fields<RandomModel>& f) {
    f.Add("ignoreTransform", &RandomModel::ignoreTransform);
    f.Add("simultaneousActive", &RandomModel::simultaneousActive);
}

void RandomModel::OnCreate() {
    models.clear();
    for (oc::Transform* child : transform().children()) {
        oc::Object* o = &child->object();
        const bool ignored = std::any_of(ignoreTransform.begin(), ignoreTransform.end(),
                                         [o](const oc::Ref<oc::Object>& r) { return r.get() == o; });
        if (!ignored) models.emplace_back(o);
    }
}

void RandomModel::OnEnable() {
    if (models.empty()) return;
    oc::Random& random = engine().random();
    if (simultaneousActive) {
        for (auto& m : models)
            if (m) m->SetActive(random.Range(0, 2) == 1);
        return;
    }
    // All are hidden first, since the body shown by the previous enabling would otherwise stay
    // visible beside the new one.
    for (auto& m : models)
        if (m) m->SetActive(false);
    // The upper bound is exclusive: three models give an index of 0, 1 or 2. If the drawn object
    // no longer exists, none is shown.
    if (oc::Object* shown = models[static_cast<std::size_t>(random.Range(0, static_cast<int>(models.size())))].get())
        shown->SetActive(true);
}
