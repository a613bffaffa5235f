#pragma once
// The pool of IPoolable objects keyed by Identifier ("Prefab/System/ObjectPool"); it
// survives scene loads. At creation it fills itself from the designers' pre-pool list.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singletons.h"
#include "game/core/IPoolable.h"

namespace Marlin {

class ObjectPool : public oc::Component, public oc::TemplateSingleton<ObjectPool> {
    OC_COMPONENT(ObjectPool)
public:
    static constexpr const char* kTemplateAddress = "Prefab/System/ObjectPool";
    static constexpr bool kSurvivesSceneLoads = true;

    // Templates ("@Address") whose LRSimultaneousActive copies are made at creation.
    std::vector<oc::Ref<oc::Object>> prePoolList;
    // Pooled (inactive) copies by Identifier.
    std::map<std::string, std::vector<oc::Ref<IPoolable>>> pool;

    static void DeclareFields(oc::Fields<ObjectPool>& f) { f.Add("prePoolList", &ObjectPool::prePoolList); }

    // A pooled copy of poolObject (or a new one), active and without a parent. poolObject
    // (the template) keeps the counts.
    IPoolable* Get(IPoolable& poolObject);
    // Deactivates the copy and keeps it for the next Get of its Identifier.
    void Return(IPoolable& poolObject);

    void OnCreate() override;
};

}  // namespace Marlin
