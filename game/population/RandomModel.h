#pragma once
// Gives a spawned character one of several bodies: its direct children (but those listed in
// ignoreTransform) are the models. Each enabling shows one of them, or with
// simultaneousActive each one independently with even odds (any number, possibly none).

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class RandomModel : public oc::Component {
    OC_COMPONENT(RandomModel)
public:
    std::vector<oc::Ref<oc::Object>> ignoreTransform;
    bool simultaneousActive = false;
    std::vector<oc::Ref<oc::Object>> models;  // filled at creation, in child order

    static void DeclareFields(oc::Fields<RandomModel>& f);
    void OnCreate() override;
    void OnEnable() override;
};
