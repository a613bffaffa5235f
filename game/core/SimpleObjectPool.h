#pragma once
// A name-keyed pool of arbitrary components, bound to its scene ("System/PfSimpleObjectPool").
// The key is the object's name: every copy bears exactly its template's name so that it goes
// back to the same stack. One name stands for one template.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Singletons.h"

class SimpleObjectPool : public oc::Component, public oc::TemplateSingleton<SimpleObjectPool> {
    OC_COMPONENT(SimpleObjectPool)
public:
    static constexpr const char* kTemplateAddress = "System/PfSimpleObjectPool";
    static constexpr bool kSurvivesSceneLoads = false;

    // Pooled (inactive) components by object name.
    std::map<std::string, std::vector<oc::Ref<oc::Component>>, std::less<>> cachedObjects;

    // A copy of element's object (pooled or new), placed at position and rotation and active.
    template <class T>
    T* Get(const T& element, const oc::Vec3& position, const oc::Quat& rotation) {
        return dynamic_cast<T*>(GetCopy(element, position, rotation));
    }
    // Deactivates element's object and keeps it for the next Get of its name.
    void Return(oc::Component& element);

private:
    oc::Component* GetCopy(const oc::Component& element, const oc::Vec3& position, const oc::Quat& rotation);
};
