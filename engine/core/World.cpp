/*
 * Keeps scene objects and templates, and takes their components through create, enable, start,
 * run, disable and destroy. RefreshActive compares the state an object should have with the one it
 * has and, on a change, calls the handlers down its tree; enabled components enter the per-frame
 * lists that RunList walks and wait in pendingStart_ for RunStart. Destroy only queues, TearDown
 * runs the handlers, and ProcessDestruction then frees memory and closes the gaps. Handlers may
 * call back into the world, so flags are set before they run. Cloning builds the tree, then copies
 * fields, then activates.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ExpectedAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/WalkCopy.h"
#include "engine/routines/RoutineScheduler.h"

namespace oc {

namespace {
// These numbers index kListBits, lists_ and each component's listSlot_ alike, so the three must
// keep the same order.
constexpr int kUpdateList = 0, kLateList = 1, kPhysicsList = 2;
constexpr unsigned kListBits[3] = {detail::kHasUpdate, detail::kHasLateUpdate, detail::kHasPhysicsStep};
}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // Makes TearDown leave parents and objects_ alone, so the loop below does not lose slots under
    // its feet.
    shuttingDown_ = true;
    for (auto& o : objects_)
        if (o && !o->dead_ && !o->transform_.parent()) TearDown(*o);
    graveyard_.clear();
    componentGraveyard_.clear();
    objects_.clear();
    prototypes_.clear();
}

// A template goes to prototypes_ and gets no slot, scene id or count, which keeps it out of
// searches and scene teardown.
Object* World::NewObject(std::string name, Transform* parent, bool prototype) {
    auto owned = std::make_unique<Object>(*this, std::move(name), prototype);
    Object* o = owned.get();
    if (prototype) {
        prototypes_.push_back(std::move(owned));
    } else {
        // The size before the push is the slot the object is about to take. TearDown finds the
        // object by it and SortFound orders by it.
        o->worldIndex_ = objects_.size();
        o->sceneId_ = activeSceneId;
        objects_.push_back(std::move(owned));
        ++liveObjects_;
    }
    if (parent) {
        o->transform_.AttachTo(*parent);
    }
    return o;
}

Object* World::CreateObject(std::string name, Transform* parent) {
    Object* o = NewObject(std::move(name), parent, false);
    // While a tree is under construction the object stays inactive; EndConstruction activates the
    // tree once it is complete.
    if (constructing_ == 0) RefreshActive(*o);
    return o;
}

Object* World::CreatePrototype(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true); }

void World::BeginConstruction() { ++constructing_; }

// Begin and End may nest. Only the End that brings the counter back to 0 activates its root, so a
// tree finished inside another construction waits for the outer one. A null root just lowers the
// counter.
void World::EndConstruction(Object* root, Transform* parent) {
    // Must come before RefreshActive, which treats every object as inactive while the counter is
    // above 0.
    --constructing_;
    if (!root) return;
    if (parent && !root->prototype_) {
        root->transform_.AttachTo(*parent);
        root->transform_.MarkChanged();
    }
    if (constructing_ == 0 && !root->prototype_) RefreshActive(*root);
}

// --- activation ---------------------------------------------------------------------------

void World::CreateComponent(Component& c) {
    if (c.created_) return;
    // Set before the handler, so an OnCreate that leads back here does not run twice.
    c.created_ = true;
    c.OnCreate();
}

void World::EnableComponent(Component& c) {
    if (c.live_ || c.destroying_) return;
    c.live_ = true;
    for (int k = 0; k < 3; ++k)
        if (c.handlerMask_ & kListBits[k]) ListAdd(k, c);
    // Queued until OnStart has run once; a component enabled again after that goes straight back
    // to its lists.
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.OnEnable();
}

// Leaves any pendingStart_ entry in place, as RunStart skips components that are not live. If the
// component is enabled again before that, it is queued twice, and started_ lets only the first
// entry call OnStart.
void World::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    for (int k = 0; k < 3; ++k)
        if (c.listSlot_[k] >= 0) ListRemove(k, c);
    c.OnDisable();
}

void World::RefreshActive(Object& o) {
    if (o.prototype_) return;
    const Transform* p = o.transform_.parent();
    // An object is active only if its own flag is set and its parent is active: with activeSelf_
    // true under an inactive parent, want is false.
    const bool want = o.activeSelf_ && !o.dead_ && constructing_ == 0 && (!p || p->object().activeInHierarchy_);
    // No change here means none below either, as children depend on this object only through
    // activeInHierarchy_. This also ends repeated calls.
    if (want == o.activeInHierarchy_) return;
    // Stored before any handler runs, so nested calls see the new state and the children below
    // compute theirs from it.
    o.activeInHierarchy_ = want;
    if (want) {
        // Index loops: handlers may add components or children while this runs.
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            CreateComponent(c);
            // Both flags are read after CreateComponent because OnCreate may have disabled the
            // component or deactivated the object.
            if (c.enabled_ && o.activeInHierarchy_) EnableComponent(c);
        }
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            DisableComponent(c);
            c.StopAllRoutines();
        }
    }
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) RefreshActive(o.transform_.children_[i]->object());
}

void World::TakeMoved(std::vector<Ref<Object>>& out) {
    for (Ref<Object>& r : moved_)
        if (Object* o = r.get()) {
            // Lets the transform report its next move. Objects destroyed since they reported are
            // dropped, as their reference gives null.
            o->transform_.reported_ = false;
            out.push_back(r);
        }
    moved_.clear();
}

// --- components by class ----------------------------------------------------------------

void World::RegisterComponent(Component& c) {
    if (c.typeSlot_ >= 0) return;
    // Class ids index the table directly: id 5 arriving at a table of 3 lists grows it to 6.
    if (byType_.size() <= c.typeId_) byType_.resize(c.typeId_ + 1);
    auto& list = byType_[c.typeId_];
    c.typeSlot_ = static_cast<int>(list.size());
    c.attachOrder_ = ++attachCount_;
    list.push_back(&c);
}

// Fills the gap with the last entry, so removal costs the same for any list length: taking B from
// [A, B, C, D] leaves [A, D, C], with D now in slot 1. The order is lost, which is why SortFound
// exists.
void World::UnregisterComponent(Component& c) {
    if (c.typeSlot_ < 0) return;
    auto& list = byType_[c.typeId_];
    Component* last = list.back();
    list[static_cast<std::size_t>(c.typeSlot_)] = last;
    last->typeSlot_ = c.typeSlot_;
    list.pop_back();
    // Must come last: when c is itself the last entry, the line that updates last->typeSlot_
    // writes to c.
    c.typeSlot_ = -1;
}

void World::SortFound() const {
    // The order a walk over objects_ (creation order) and their component lists gives.
    std::sort(found_.begin(), found_.end(), [](const Component* a, const Component* b) {
        if (a->object_ != b->object_) return a->object_->worldIndex_ < b->object_->worldIndex_;
        return a->attachOrder_ < b->attachOrder_;
    });
}

// --- per-frame lists ------------------------------------------------------------------------

void World::ListAdd(int k, Component& c) {
    auto& l = lists_[k];
    c.listSlot_[k] = static_cast<int>(l.items.size());
    l.items.push_back(&c);
}

// Blanks the slot instead of erasing it, so a RunList in progress keeps its indices. The next
// RunList that is not nested closes the gap.
void World::ListRemove(int k, Component& c) {
    auto& l = lists_[k];
    l.items[c.listSlot_[k]] = nullptr;
    c.listSlot_[k] = -1;
    l.dirty = true;
}

// Calls one handler on each started component of list k. Gaps are closed only when no walk of this
// list is under way: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
template <class F>
void World::RunList(int k, F&& call) {
    auto& l = lists_[k];
    if (l.dirty && l.iterating == 0) {
        // Stable compaction keeps the call order of the remaining components.
        std::size_t w = 0;
        for (Component* c : l.items)
            if (c) {
                c->listSlot_[k] = static_cast<int>(w);
                l.items[w++] = c;
            }
        l.items.resize(w);
        l.dirty = false;
    }
    ++l.iterating;
    // Components enabled during the loop are appended and first run next frame, after OnStart.
    const std::size_t n = l.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read afresh from the vector each time: an earlier handler may have blanked this slot, or
        // added a component and so moved the buffer.
        Component* c = l.items[i];
        if (c && c->started_) call(*c);
    }
    --l.iterating;
}

void World::RunPhysicsStep() { RunList(kPhysicsList, [](Component& c) { c.OnPhysicsStep(); }); }
void World::RunUpdate() { RunList(kUpdateList, [](Component& c) { c.OnUpdate(); }); }
void World::RunLateUpdate() { RunList(kLateList, [](Component& c) { c.OnLateUpdate(); }); }

// Each round swaps the queue out, so what OnStart enables lands in the next round. After 64 rounds
// the rest stays queued for the next call, which keeps components that endlessly enable new ones
// from hanging the frame.
void World::RunStart() {
    // OnStart may enable further components; they start in this same phase.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        startScratch_.swap(pendingStart_);
        for (auto& ref : startScratch_) {
            Component* c = ref.get();
            if (!c || !c->live_ || c->started_) continue;
            c->started_ = true;
            c->OnStart();
        }
        startScratch_.clear();
    }
}

// Objects created by a handler are appended and reached by this same walk. Slots emptied by
// DestroyImmediate are skipped, and the object being visited stays in memory until
// ProcessDestruction.
void World::BroadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (!o || !o->activeInHierarchy_) continue;
        for (std::size_t j = 0; j < o->components_.size(); ++j)
            if (o->components_[j]->live_) o->components_[j]->OnApplicationPause(paused);
    }
}

// --- destruction ----------------------------------------------------------------------------

void World::Destroy(Object* o, double delay) {
    if (!o || o->dead_ || o->prototype_) return;
    if (delay > 0) {
        // At game time 10 a delay of 2.5 gives a due time of 12.5. The object is not marked as
        // destroying until then, so searches still find it.
        delayedDestroy_.push_back({engine_.time().time() + delay, Ref<Object>(o)});
        return;
    }
    if (o->destroying_) return;
    // Keeps the object from being queued twice and hides it from searches at once, though its
    // handlers run on until the destruction phase.
    o->destroying_ = true;
    destroyQueue_.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroying_ || c->object_->prototype_) return;
    // Also stops EnableComponent from bringing the component back, and CloneTree from copying it.
    c->destroying_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void World::DestroyImmediate(Object* o) {
    if (!o || o->dead_ || o->prototype_) return;
    TearDown(*o);
}

void World::DontDestroyOnLoad(Object* o) {
    if (!o || o->prototype_) return;
    Transform& root = o->transform_.root();
    if (&root != &o->transform_)
        Log::Warning("'{}' is not a root object: its root '{}' is kept across scene loads instead", o->name(),
                     root.object().name());
    // Marking the root is enough: DestroyScene picks roots by scene id and takes their children
    // along.
    root.object().sceneId_ = kPersistentScene;
}

// Order matters: disable the subtree, tear down the children, run this object's OnDestroy
// handlers, detach, then release the handles. Queue entries that still refer to the object give
// null afterwards and are skipped.
void World::TearDown(Object& o) {
    if (o.dead_) return;
    // Disable the whole subtree first, then destroy it: OnDestroy handlers see no live sibling.
    o.dead_ = true;
    o.destroying_ = true;
    // With dead_ set the wanted state is false, so this disables the object and everything active
    // below it.
    RefreshActive(o);
    // A child's tear-down detaches it from this list.
    WalkCopy(o.transform_.children_, [this](Transform* child) { TearDown(child->object()); });
    for (auto& c : o.components_) {
        c->destroying_ = true;
        // A component whose object was never active has had no OnCreate, so it gets no OnDestroy.
        if (c->created_) c->OnDestroy();
        c->StopAllRoutines();
    }
    if (!shuttingDown_) {
        o.transform_.DetachFromParent();
        // Children were detached by their own tear-down.
        if (o.worldIndex_ < objects_.size() && objects_[o.worldIndex_].get() == &o) {
            // The move leaves a null slot, so the worldIndex_ of other objects stays right until
            // ProcessDestruction closes the gaps.
            graveyard_.push_back(std::move(objects_[o.worldIndex_]));
            objectsHaveHoles_ = true;
            --liveObjects_;
        }
    }
    // Invalidate every reference now; memory goes after the destruction phase.
    for (auto& c : o.components_) {
        UnregisterComponent(*c);
        HandleTable::Release(c->handle());
    }
    HandleTable::Release(o.handle());
}

void World::ProcessDestruction() {
    const double now = engine_.time().time();
    if (!delayedDestroy_.empty()) {
        std::size_t kept = 0;
        for (auto& d : delayedDestroy_) {
            if (!d.object) continue;
            // The small margin absorbs rounding in the sum of time and delay. With delay 0,
            // Destroy adds to destroyQueue_ and not to the list being walked, and the object is
            // torn down in this same call.
            if (d.due <= now + 1e-9) Destroy(d.object.get(), 0);
            else delayedDestroy_[kept++] = d;
        }
        delayedDestroy_.resize(kept);
    }
    // Destruction handlers may destroy more: loop until the queues settle.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queues trade buffers with kept batches, so no frame allocates them anew.
        auto& comps = componentDestroyBatch_;
        // Handlers that call Destroy now fill the emptied queue, not the batch being walked.
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            DisableComponent(*c);
            if (c->created_) c->OnDestroy();
            c->StopAllRoutines();
            auto& v = c->object_->components_;
            // Looked up only after the handlers, which may have changed the component list.
            auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
            if (it != v.end()) {
                UnregisterComponent(*c);
                HandleTable::Release(c->handle());
                // Keeps the component in memory until the queues have settled, as later handlers
                // may still hold a pointer to it.
                componentGraveyard_.push_back(std::move(*it));
                v.erase(it);
            }
        }
        comps.clear();
        auto& objs = destroyBatch_;
        objs.swap(destroyQueue_);
        for (auto& ref : objs)
            if (Object* o = ref.get()) TearDown(*o);
        objs.clear();
    }
    graveyard_.clear();
    componentGraveyard_.clear();
    if (objectsHaveHoles_) {
        std::size_t w = 0;
        for (auto& o : objects_)
            if (o) {
                // Set before the move, which leaves o null. Objects keep their creation order: [A,
                // null, C] becomes [A, C] with C at 1. An object with no gap before it moves onto
                // itself, which unique_ptr assignment allows.
                o->worldIndex_ = w;
                objects_[w++] = std::move(o);
            }
        objects_.resize(w);
        objectsHaveHoles_ = false;
    }
}

void World::DestroyScene(int sceneId) {
    // Walks a separate list of roots. One already torn down by an earlier root's handler is still
    // in memory, and TearDown returns at its dead_ check.
    for (Object* o : RootObjects(sceneId)) TearDown(*o);
}

// --- queries --------------------------------------------------------------------------------

Object* World::Find(std::string_view nameOrPath) const {
    // "Root/Arm/Hand" looks for a root named "Root" and asks its transform for "Arm/Hand". If that
    // is missing or inactive, the next root of the same name is tried.
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& o : objects_)
            if (o && !o->dead_ && !o->transform_.parent() && o->name_ == rootName)
                if (Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1)))
                    if (t->object().activeInHierarchy_) return &t->object();
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->destroying_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> v;
    FindObjectsWithTag(tag, v);
    return v;
}

// Inactive roots are included, so a scene change destroys them too.
std::vector<Object*> World::RootObjects(int sceneId) const {
    std::vector<Object*> v;
    for (const auto& o : objects_)
        if (o && !o->dead_ && !o->transform_.parent() && o->sceneId_ == sceneId) v.push_back(o.get());
    return v;
}

void World::NoteRoutineOwner(std::uint32_t typeId) {
    if (typeId >= routineOwnerTypes_.size()) routineOwnerTypes_.resize(typeId + 1);
    routineOwnerTypes_[typeId] = true;
}

// --- instantiation --------------------------------------------------------------------------

Object* World::CloneTree(const Object& src, CloneMap& map, bool prototype) {
    // Made without a parent; the caller attaches it, the recursion below for children and the
    // instantiating method for the root.
    Object* o = NewObject(src.name_, nullptr, prototype);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localRotation_ = src.transform_.localRotation_;
    o->transform_.localScale_ = src.transform_.localScale_;
    // Pairs original and copy, so that CopyFields can redirect references within the tree.
    map[&src] = o;
    for (const auto& c : src.components_) {
        if (c->destroying_) continue;
        const TypeInfo* t = TypeRegistry::Find(c->typeName());
        if (!t || !t->addComponent) {
            Log::Warning("'{}': a component of an unregistered class cannot be copied; register it with "
                         "OC_REGISTER_COMPONENT",
                         src.name_);
            // The component gets no map entry, so CopyFields passes over it as well.
            continue;
        }
        Component* copy = t->addComponent(*o);
        copy->enabled_ = c->enabled_;
        if (!prototype && copy->typeId_ < routineOwnerTypes_.size() && routineOwnerTypes_[copy->typeId_])
            RoutineScheduler::PrepareOwnerList(copy->routines_);
        map[c.get()] = copy;
    }
    for (const Transform* child : src.transform_.children_) {
        if (child->object().dead_) continue;
        Object* co = CloneTree(child->object(), map, prototype);
        co->transform_.AttachTo(o->transform_);
    }
    return o;
}

// Needs the finished map from CloneTree: a field may refer to an object that is cloned later than
// its owner.
void World::CopyFields(const Object& src, CloneMap& map) {
    for (const auto& c : src.components_) {
        auto it = map.find(c.get());
        if (it == map.end()) continue;
        if (const TypeInfo* t = TypeRegistry::Find(c->typeName()))
            TypeRegistry::CopyFields(t->fields, static_cast<Component*>(it->second), c.get(), map);
    }
    for (const Transform* child : src.transform_.children_)
        if (!child->object().dead_) CopyFields(child->object(), map);
}

// Leaves constructing_ alone and does not activate the copy, so the caller must hold a
// BeginConstruction open and end it.
Object* World::CloneUnderConstruction(const Object& source, Transform* parent, bool prototype) {
    CloneMap map;
    Object* root = CloneTree(source, map, prototype);
    CopyFields(source, map);
    if (parent) {
        root->transform_.AttachTo(*parent);
        root->transform_.MarkChanged();
    }
    return root;
}

Object* World::Instantiate(const Object& original, Transform* parent) {
    ExpectedAllocations spawning;
    CloneMap map;
    BeginConstruction();
    Object* root = CloneTree(original, map, false);
    // Has to precede EndConstruction, whose OnCreate and OnEnable handlers should find the copied
    // values in place.
    CopyFields(original, map);
    EndConstruction(root, parent);
    if (parent) root->transform_.MarkChanged();
    return root;
}

Object* World::Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    ExpectedAllocations spawning;
    CloneMap map;
    BeginConstruction();
    Object* root = CloneTree(original, map, false);
    CopyFields(original, map);
    if (parent) {
        // Links the root to the parent just long enough for SetPositionAndRotation to take the
        // parent into account. EndConstruction then attaches it properly. The pop_back below
        // relies on the root still being the parent's last child.
        root->transform_.parent_ = parent;
        parent->children_.push_back(&root->transform_);
        root->transform_.SetPositionAndRotation(position, rotation);
        root->transform_.parent_ = nullptr;
        parent->children_.pop_back();
    } else {
        // Without a parent, the local pose and the world pose are the same.
        root->transform_.localPosition_ = position;
        root->transform_.localRotation_ = glm::normalize(rotation);
    }
    root->transform_.MarkChanged();
    EndConstruction(root, parent);
    return root;
}

// The copy goes to the current engine's world, whichever world owns the original.
Object* Instantiate(const Object& original, Transform* parent) {
    return Engine::Current().world().Instantiate(original, parent);
}
Object* Instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Engine::Current().world().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, double delay) { Engine::Current().world().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().world().Destroy(component); }
void DontDestroyOnLoad(Object* object) { Engine::Current().world().DontDestroyOnLoad(object); }

}  // namespace oc
