#pragma once
// Component: behaviour attached to an Object. Handlers, in the order the engine calls them:
//
//   OnCreate       once, when the object is first active (at instantiation for active objects),
//                  after every field of the instantiated tree is set
//   OnEnable       each time the component becomes enabled and its object active in hierarchy
//   OnStart        once, before the first OnUpdate/OnPhysicsStep, at the next first-frame phase
//   OnPhysicsStep  each physics step (fixed 0.02 s of game time)
//   OnUpdate       each frame
//   OnLateUpdate   each frame after routines and animation
//   OnDisable      each time it stops being enabled and active
//   OnDestroy      once, when destroyed (only if OnCreate ran)
//
// Contacts (OnTriggerEnter/Stay/Exit, OnCollisionEnter) come from physics after each physics
// step; OnApplicationPause when the application loses or regains the foreground.
// Only handlers a class overrides are called: a component without OnUpdate costs nothing
// per frame.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace oc {

class Object;
class Transform;
class Engine;
class Collider;
struct Collision;

namespace detail {
enum HandlerBits : unsigned {
    kHasUpdate = 1u << 0,
    kHasLateUpdate = 1u << 1,
    kHasPhysicsStep = 1u << 2,
};
}

class Component : public Handled {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, created and its object active in hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // --- routines (see engine/routines/Routine.h) ---
    // Starts a routine owned by this component. Refused (returns an empty handle, one log
    // line) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(Routine routine, std::string_view name);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    std::size_t routineCount() const { return routines_.size(); }

    // Delayed calls by name: run fn after delay seconds of game time (real time if asked),
    // once or every interval seconds. They are routines: they stop with the object.
    void CallLater(std::string_view name, double delay, std::function<void()> fn, bool realTime = false);
    void CallRepeating(std::string_view name, double delay, double interval, std::function<void()> fn);
    void CancelCall(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;

    // --- handlers ---
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}

    // The registered type name ("" for unregistered classes).
    virtual const char* typeName() const { return ""; }

    template <class T>
    static constexpr unsigned HandlerMaskOf() {
        unsigned m = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= detail::kHasUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= detail::kHasLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= detail::kHasPhysicsStep;
        return m;
    }

private:
    friend class Object;
    friend class World;
    friend class ComponentTypes;
    Object* object_ = nullptr;
    std::uint32_t typeId_ = ~0u;  // ComponentTypes id of the most-derived class, set on attach
    int typeSlot_ = -1;           // place in the world's list of its class (scene objects only)
    std::uint64_t attachOrder_ = 0;
    unsigned handlerMask_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;       // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    int listSlot_[3] = {-1, -1, -1};
    RoutineHandleList routines_;
};

template <class T>
T* ComponentTypes::Cast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        auto& table = table_<U>;
        const std::uint32_t id = c->typeId_;
        if (id < table.size()) {
            const std::ptrdiff_t offset = table[id];
            if (offset == kNotA) return nullptr;
            if (offset != kUnknown) return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
        }
        return Slow<U>(c, table, id);
    }
}

template <class T>
T* ComponentTypes::Slow(Component* c, std::vector<std::ptrdiff_t>& table, std::uint32_t id) {
    T* t = dynamic_cast<T*>(c);
    // A component that was never attached has no id: answer, but remember nothing.
    if (id == ~0u) return t;
    if (table.size() <= id) table.resize(std::max<std::size_t>(id + 1, count()), kUnknown);
    table[id] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
    return t;
}

}  // namespace oc
