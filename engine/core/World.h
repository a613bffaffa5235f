#pragma once
// World: owns every object of one engine and runs their handlers in the frame order that
// Engine::Step documents. Destruction is deferred to the end of the frame; memory of a
// destroyed object is released only after the frame's destruction phase, so a pointer taken
// during the frame never dangles within it (but hold Ref<T> across frames).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace oc {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // A new active object in the active scene (or under parent).
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // A template object: holds data for Instantiate, never runs.
    Object* CreatePrototype(std::string name, Transform* parent = nullptr);

    // Copies the original's tree: names, tags, layers, active flags, local poses and every
    // component with its declared fields. References into the copied tree point at the copy;
    // references outside stay. The copy is created and enabled before this returns.
    Object* Instantiate(const Object& original, Transform* parent = nullptr);
    Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
        return FindCopy(component, Instantiate(component.object(), position, rotation, parent));
    }
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        return FindCopy(component, Instantiate(component.object(), parent));
    }

    // Marks the object (and its subtree) for destruction at the end of this frame, or after
    // delay seconds of game time.
    void Destroy(Object* object, double delay = 0);
    void Destroy(Component* component);
    // Runs the destruction handlers now; the memory goes at the end of the frame.
    void DestroyImmediate(Object* object);
    // Keeps a root object (and its subtree) across scene loads.
    void DontDestroyOnLoad(Object* object);

    // In the order of the objects' creation, then of the components on each object.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectOfType<T>(includeInactive);
        out.reserve(found_.size());
        for (Component* c : found_) out.push_back(ComponentTypes::Cast<T>(c));
        found_.clear();
        return out;
    }
    // The same into out (cleared first), whose storage is kept: for searches made every frame.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectOfType<T>(includeInactive);
        for (Component* c : found_) out.push_back(ComponentTypes::Cast<T>(c));
        found_.clear();
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        CollectOfType<T>(includeInactive);
        T* first = found_.empty() ? nullptr : ComponentTypes::Cast<T>(found_.front());
        found_.clear();
        return first;
    }
    // Grows each time a scene component is added: while it stays the same, a search finds no
    // component it did not find before (those it found may since be destroyed or change
    // activity, which Findable tells). For callers that keep a search's result across frames.
    std::uint64_t componentsAdded() const { return attachCount_; }
    // Whether a search would list c now.
    static bool Findable(const Component& c, bool includeInactive = false) {
        const Object& o = *c.object_;
        return !c.destroying_ && !o.destroying_ && (includeInactive || o.activeInHierarchy_);
    }
    // First active object with this name, or a path from a root ("Root/Child").
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    // The same appended to out (an Object* or Ref<Object> list), whose storage the caller keeps.
    template <class Out>
    void FindObjectsWithTag(std::string_view tag, std::vector<Out>& out) const {
        for (const auto& o : objects_)
            if (o && o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.emplace_back(o.get());
    }
    std::vector<Object*> RootObjects(int sceneId) const;
    std::size_t objectCount() const { return liveObjects_; }

    // --- used by the engine's frame ---
    void RunPhysicsStep();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestruction();
    void BroadcastApplicationPause(bool paused);
    // Destroys every root object of the scene now (scene change).
    void DestroyScene(int sceneId);
    int activeSceneId = 0;
    static constexpr int kPersistentScene = -2;

    // --- construction of object trees (asset loader, Instantiate) ---
    // Objects created between Begin and End get no handlers until End, which activates the
    // tree under parent.
    void BeginConstruction();
    void EndConstruction(Object* root, Transform* parent);
    // A copy of source under parent, made while constructing (no handlers run yet).
    Object* CloneUnderConstruction(const Object& source, Transform* parent, bool prototype);

    // --- used by Object and Component ---
    void RefreshActive(Object& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void CreateComponent(Component& c);
    // Watched transforms that changed since they were last taken (see Transform::Watch), in
    // the order they changed; appended to out, and each reports again once taken.
    void TakeMoved(std::vector<Ref<Object>>& out);
    void ReportMoved(Object& object) { moved_.emplace_back(&object); }
    // Scene components by class, for the searches above; templates' components stay out.
    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    // A component of this class (its ComponentTypes id) started a routine: the copies that
    // Instantiate makes of the class get their routine list then, inside the spawn.
    void NoteRoutineOwner(std::uint32_t typeId);

private:
    struct BehaviourList {
        std::vector<Component*> items;
        bool dirty = false;
        int iterating = 0;
    };
    Object* NewObject(std::string name, Transform* parent, bool prototype);
    void TearDown(Object& object);
    void Free(Object& object);
    void ListAdd(int k, Component& c);
    void ListRemove(int k, Component& c);
    template <class F>
    void RunList(int k, F&& call);
    // Fills found_ with the live T components, in search order.
    template <class T>
    void CollectOfType(bool includeInactive) const;
    void SortFound() const;
    template <class T>
    static T* FindCopy(const T& original, Object* copy);
    Object* CloneTree(const Object& src, std::unordered_map<const Handled*, Handled*>& map, bool prototype);
    void CopyFields(const Object& src, std::unordered_map<const Handled*, Handled*>& map);

    Engine& engine_;
    std::vector<std::unique_ptr<Object>> objects_;     // creation order; null slots compacted
    std::vector<std::unique_ptr<Object>> prototypes_;  // templates
    std::size_t liveObjects_ = 0;
    bool objectsHaveHoles_ = false;
    BehaviourList lists_[3];
    std::vector<Ref<Component>> pendingStart_, startScratch_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // The queues' entries being torn down; their buffers are traded with the queues' each pass.
    std::vector<Ref<Object>> destroyBatch_;
    std::vector<Ref<Component>> componentDestroyBatch_;
    struct Delayed {
        double due;
        Ref<Object> object;
    };
    std::vector<Delayed> delayedDestroy_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int constructing_ = 0;
    bool shuttingDown_ = false;
    // Components of scene objects by the id of their class (ComponentTypes); unordered.
    std::vector<std::vector<Component*>> byType_;
    std::uint64_t attachCount_ = 0;
    mutable std::vector<Component*> found_;
    std::vector<Ref<Object>> moved_;
    std::vector<bool> routineOwnerTypes_;  // by ComponentTypes id, see NoteRoutineOwner
};

template <class T>
void World::CollectOfType(bool includeInactive) const {
    found_.clear();
    int lists = 0;
    for (const auto& list : byType_) {
        if (list.empty() || !ComponentTypes::Cast<T>(list.front())) continue;
        ++lists;
        for (Component* c : list)
            if (Findable(*c, includeInactive)) found_.push_back(c);
    }
    if (lists > 1 || found_.size() > 1) SortFound();
}

template <class T>
T* World::FindCopy(const T& original, Object* copy) {
    if (!copy) return nullptr;
    // Same position in the copied object's component list as in the original's.
    const auto& src = original.object().components();
    const auto& dst = copy->components();
    for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i].get() == &original) return dynamic_cast<T*>(dst[i].get());
    return copy->GetComponent<T>();
}

// Shorthands for the current engine's world.
Object* Instantiate(const Object& original, Transform* parent = nullptr);
Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
void Destroy(Object* object, double delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(Object* object);

}  // namespace oc
