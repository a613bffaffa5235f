#pragma once
// The two kinds of class-wide singletons, both stored per engine.
//
// TemplateSingleton<T>: T names a template address and whether it survives scene loads:
//     static constexpr const char* kTemplateAddress = "System/PfDataManager";
//     static constexpr bool kSurvivesSceneLoads = true;
//   Instance() returns the live instance, or instantiates the template (synchronously) and
//   takes its T. A destroyed instance counts as absent, so a scene-bound singleton is created
//   afresh after a scene change. HaveInstance() never creates.
//
// Singleton<T>: a component base for classes that may also be placed in scenes by hand.
//   T may declare `static constexpr SingletonAttribute kSingleton{"Resource/Name", true};`.
//   Instance() takes the first live T (destroying any others at once), or instantiates the
//   template named by the attribute, or returns null when there is no name. A second T
//   created while one exists destroys itself at creation; OnAwake runs in every case.
//   Derived classes use OnAwake instead of OnCreate, and call Singleton<T>::OnDestroy if
//   they override OnDestroy.

#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace oc {

struct SingletonAttribute {
    const char* Name = "";
    bool IsDontDestroy = false;
};

template <class T>
class TemplateSingleton {
public:
    static T* Instance() {
        Engine& e = Engine::Current();
        auto& slot = e.template singletonSlot<T>();
        if (auto* live = static_cast<T*>(slot.instance.get())) return live;
        Object* copy = e.assets().Instantiate(T::kTemplateAddress);
        if (!copy) {
            Log::Error("singleton template \"{}\" is missing", T::kTemplateAddress);
            return nullptr;
        }
        T* t = copy->GetComponentInChildren<T>(true);
        if (!t) {
            Log::Error("template \"{}\" has no {} component", T::kTemplateAddress, typeid(T).name());
            e.world().Destroy(copy);
            return nullptr;
        }
        if (!slot.instance) slot.instance = t;
        if (T::kSurvivesSceneLoads) e.world().DontDestroyOnLoad(copy);
        return static_cast<T*>(slot.instance.get());
    }
    static bool HaveInstance() { return Engine::Current().template singletonSlot<T>().instance.get() != nullptr; }
    static void SetInstance(T* t) { Engine::Current().template singletonSlot<T>().instance = t; }
};

// SceneSingleton<T>: a scene component that registers itself at creation (Register(this));
// Instance() falls back to searching the loaded scene and remembers what it found;
// HaveInstance() never searches, and reads false once the instance is destroyed.
template <class T>
class SceneSingleton {
public:
    static T* Instance() {
        auto& slot = Engine::Current().template singletonSlot<T>();
        if (auto* live = static_cast<T*>(slot.instance.get())) return live;
        T* found = Engine::Current().world().template FindObjectOfType<T>();
        slot.instance = found;
        return found;
    }
    static bool HaveInstance() { return Engine::Current().template singletonSlot<T>().instance.get() != nullptr; }
    static void Register(T* t) { Engine::Current().template singletonSlot<T>().instance = t; }
};

template <class T>
concept HasSingletonAttribute = requires { T::kSingleton; };

template <class T>
class Singleton : public Component {
public:
    bool isDestroy = false;

    static T* Instance() {
        Engine& e = Engine::Current();
        auto& slot = e.template singletonSlot<T>();
        if (slot.instantiated && slot.instance) return static_cast<T*>(slot.instance.get());
        SingletonAttribute attr;
        if constexpr (HasSingletonAttribute<T>) attr = T::kSingleton;
        std::vector<T*> all = e.world().template FindObjectsOfType<T>();
        std::erase_if(all, [](T* t) { return t->isDestroy; });
        T* instance = nullptr;
        if (!all.empty()) {
            instance = all.front();
            for (std::size_t i = 1; i < all.size(); ++i) e.world().DestroyImmediate(&all[i]->object());
            if (attr.IsDontDestroy) e.world().DontDestroyOnLoad(&instance->object());
        } else {
            if (!attr.Name || std::string_view(attr.Name).empty()) return nullptr;
            Object* proto = e.assets().LoadTemplate(attr.Name);
            if (!proto) return nullptr;
            Object* copy = e.world().Instantiate(*proto);
            instance = copy->template GetComponentInChildren<T>(true);
            if (!instance) return nullptr;
            copy->SetName(T::kTypeName);
            if (attr.IsDontDestroy) e.world().DontDestroyOnLoad(copy);
        }
        slot.instance = instance;
        slot.instantiated = true;
        return instance;
    }
    static void SetInstance(T* t) {
        auto& slot = Engine::Current().template singletonSlot<T>();
        slot.instance = t;
        slot.instantiated = t != nullptr;
    }
    static bool Instantiated() { return Engine::Current().template singletonSlot<T>().instantiated; }

    virtual void OnAwake() {}
    virtual void Init() {}

    void OnCreate() override {
        isDestroy = false;
        std::size_t count = 0;
        // Live objects as Instance() sees them: an inactive T does not count, so a copy made
        // while one sits hidden is not destroyed under the caller.
        for (T* t : engine().world().template FindObjectsOfType<T>())
            if (!t->isDestroy) ++count;
        if (count > 1) {
            isDestroy = true;
            engine().world().Destroy(&object());
        }
        OnAwake();
    }
    void OnDestroy() override { engine().template singletonSlot<T>().instantiated = false; }
};

}  // namespace oc
