/*
 * Keeps a proxy for each registered collider in a grid of x/z columns, moves the bodies, and
 * answers ray, sweep and overlap queries from the same data. A proxy's id indexes proxies_, hot_
 * and owners_ alike, and a body's index indexes bodies_ and states_ alike, so those arrays must
 * change together. Transform changes reach the proxies through the sync methods; a query sees what
 * the last sync left unless autoSyncTransforms is set. A step syncs, moves bodies, finds triggers,
 * ends pairs that no longer touch and then calls the handlers.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace oc {

namespace {

// Nearest first, hits at equal distance in the order found; in place (stable_sort takes a
// buffer from the heap on every call), and a cast's hits are few.
void SortByDistance(std::vector<RaycastHit>& hits) {
    for (std::size_t i = 1; i < hits.size(); ++i) {
        const RaycastHit h = hits[i];
        std::size_t j = i;
        // Insertion sort: the strict comparison stops the shift at an equal distance, which keeps
        // ties in order. Distances 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
        for (; j > 0 && h.distance < hits[j - 1].distance; --j) hits[j] = hits[j - 1];
        hits[j] = h;
    }
}

// Entries spanning more columns than this (the ground, a sea) are tested by every query
// instead of filling thousands of cells.
constexpr long long kLargeCells = 256;
constexpr float kHuge = 1.0e7f;  // the extent unbounded rays are clipped to

// Of the two colliders' ids.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t x = a, y = b;
    // The smaller id goes in the high half, so (7, 3) and (3, 7) both give 3 << 32 | 7 and a pair
    // has one entry whichever side finds it.
    return x < y ? (x << 32) | y : (y << 32) | x;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Queries with NaN or infinite coordinates find nothing rather than walking the grid for ever.
bool BadCast(const Vec3& o, const Vec3& d, float maxDistance) { return !Finite(o) || !Finite(d) || !(maxDistance >= 0); }

// Gives callers a unit vector, so that t along a path is a distance in metres. A vector too short
// to divide by becomes +Z instead of NaN.
Vec3 Normalised(const Vec3& d) {
    const float l = glm::length(d);
    return l > 1e-12f ? d / l : Vec3(0, 0, 1);
}
}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) {
    // All bits set: every layer starts out colliding with every layer, itself included.
    std::fill(std::begin(layerCollisions_), std::end(layerCollisions_), ~0u);
}

Physics::~Physics() {
    // Bodies that outlive the physics keep their state.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i].rb;
        // state_ points into states_, which goes away with this object, so the values are copied
        // into the body's own storage before the pointer is turned to it.
        rb.own_ = states_[i];
        rb.state_ = &rb.own_;
        rb.bodyIndex_ = -1;
    }
}

Physics& Physics::Instance() { return *Engine::Current().system<Physics>(); }

// --- colliders and bodies ---

std::uint32_t Physics::NextStamp() {
    // After a wrap-around, marks left by old walks could equal a new stamp and hide proxies from
    // it, so all are cleared and counting restarts at 1, leaving 0 to mean no walk.
    if (++stamp_ == 0) {
        for (Hot& h : hot_) h.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

// Gives the collider a proxy slot, taking a freed one before growing the three parallel arrays; a
// collider that has a slot is left alone. Refresh has to come before the cell range, which is
// computed from the bounds it fills in, and the range decides between the grid and large_.
void Physics::AddCollider(Collider& c) {
    if (c.proxy_ >= 0) return;
    std::uint32_t id;
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(proxies_.size());
        proxies_.emplace_back();
        hot_.emplace_back();
        owners_.emplace_back();
    }
    Proxy& p = proxies_[id];
    // Wipes what the slot's former collider left behind, the indexed flag included, which
    // IndexTrigger reads further down.
    p = Proxy{};
    p.collider = &c;
    p.transform = &c.transform();
    p.alive = true;
    owners_[id].body = -1;
    owners_[id].collider = c.id();
    c.proxy_ = static_cast<int>(id);
    // Balanced by the Unwatch in RemoveCollider.
    p.transform->Watch();
    LinkToObject(id, p);
    // Looked at again by the next syncs: code often sets sizes right after adding a collider.
    fresh_.push_back(id);
    Refresh(p);
    p.range = grid_.RangeOf(p.aabb);
    // A span of 16 by 16 columns is exactly 256 and still goes into the grid; 20 by 20 is 400 and
    // goes on the large list.
    p.large = p.range.count() > kLargeCells;
    if (p.large) large_.push_back(id);
    else grid_.Insert(id, p.range);
    IndexTrigger(id, p);
    ResolveBody(c, nullptr);
    // The new collider may push or block bodies sleeping around it, so they have to look again.
    WakeRegion(p.aabb);
}

void Physics::RemoveCollider(Collider& c) {
    if (c.proxy_ < 0) return;
    const auto id = static_cast<std::uint32_t>(c.proxy_);
    Proxy& p = proxies_[id];
    // Taken out by the stored range, the one it was inserted with; a range computed from the
    // present transform could name other cells and leave the id behind.
    if (p.large) large_.erase(std::find(large_.begin(), large_.end(), id));
    else grid_.Remove(id, p.range);
    // Cleared before IndexTrigger, which then sees a dead proxy and takes it out of the trigger
    // index.
    p.alive = false;
    IndexTrigger(id, p);
    WakeRegion(p.aabb);
    UnlinkFromObject(id, p);
    p.collider = nullptr;
    freeProxies_.push_back(id);
    c.proxy_ = -1;
    c.transform().Unwatch();
    // proxy_ is already -1, so this takes the collider off its body's list and leaves the freed
    // slot alone.
    SetColliderBody(c, nullptr);
    DropPairsOf(c);
}

void Physics::AddBody(Rigidbody& b) {
    if (b.bodyIndex_ >= 0) return;
    b.bodyIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(Body{&b, &b.transform()});
    const Rigidbody::State* was = states_.data();
    states_.push_back(*b.state_);
    // Each body holds a pointer into states_. If push_back moved the storage, every one of them
    // has to be turned to the new place, not just the new body's.
    if (states_.data() != was)
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i].rb->state_ = &states_[i];
    b.state_ = &states_.back();
    RefreshBody(b);
    std::vector<Collider*>& cs = bodyColliders_;
    // Colliders below may have been static or have belonged to a body higher up. Each looks for
    // its nearest body again, so one with another body in between keeps that one. Unregistered
    // colliders are passed over and resolve when they are added.
    b.object().GetComponentsInChildren(cs, false);
    for (Collider* c : cs)
        if (c->proxy_ >= 0) ResolveBody(*c, nullptr);
    cs.clear();
}

void Physics::RemoveBody(Rigidbody& b) {
    if (b.bodyIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(b.bodyIndex_);
    // Saved before the slot is overwritten or popped below.
    b.own_ = states_[i];
    b.state_ = &b.own_;
    // The last body fills the gap, which keeps both arrays dense. Removing body 1 of 0 to 4 moves
    // body 4 to index 1, so its back index, its state pointer and the owner entries of its
    // colliders all change from 4 to 1.
    if (i + 1 < bodies_.size()) {
        bodies_[i] = bodies_.back();
        states_[i] = states_.back();
        Rigidbody& moved = *bodies_[i].rb;
        moved.bodyIndex_ = static_cast<int>(i);
        moved.state_ = &states_[i];
        for (const std::uint32_t id : ProxiesOf(bodies_[i])) owners_[id].body = static_cast<int>(i);
    }
    bodies_.pop_back();
    states_.pop_back();
    b.bodyIndex_ = -1;
    // Resolving moves colliders off b.colliders_.
    std::vector<Collider*>& cs = bodyColliders_;
    cs.assign(b.colliders_.begin(), b.colliders_.end());
    // Each collider goes to the next registered body above it, or becomes static when there is
    // none.
    for (Collider* c : cs) ResolveBody(*c, &b);
    cs.clear();
}

// Climbs from the collider's own object through its parents and takes the first body that is
// registered and not excluded. The excluded one is a body on its way out, which is still among its
// object's components.
void Physics::ResolveBody(Collider& c, const Rigidbody* excluded) {
    Rigidbody* found = nullptr;
    for (const Transform* t = &c.transform(); t && !found; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = ComponentTypes::Cast<Rigidbody>(comp.get()); rb && rb != excluded && rb->bodyIndex_ >= 0) {
                found = rb;
                break;
            }
    SetColliderBody(c, found);
}

// Keeps three records in step: the collider's body_, the collider lists of the old and new bodies,
// and the owner entry that the simulation reads. Changing one of them elsewhere would leave the
// others stale.
void Physics::SetColliderBody(Collider& c, Rigidbody* body) {
    Rigidbody* old = c.body_.get();
    if (old == body) return;
    if (old) {
        auto& v = old->colliders_;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        RefreshBody(*old);
    }
    c.body_ = body;
    if (body) {
        body->colliders_.push_back(&c);
        RefreshBody(*body);
    }
    if (c.proxy_ >= 0) {
        const auto id = static_cast<std::size_t>(c.proxy_);
        proxies_[id].body = body;
        owners_[id].body = body ? body->bodyIndex_ : -1;
    }
}

// Rebuilds the id list that ProxiesOf hands out and has to run after each change to colliders_. Up
// to kInlineProxies ids sit in the Body entry itself; a longer list goes to the body's proxyIds_.
void Physics::RefreshBody(Rigidbody& rb) {
    // Every collider on a body's list is registered (removing one takes it off first).
    rb.proxyIds_.clear();
    if (rb.colliders_.size() > kInlineProxies)
        for (const Collider* c : rb.colliders_) rb.proxyIds_.push_back(static_cast<std::uint32_t>(c->proxy_));
    if (rb.bodyIndex_ < 0) return;
    Body& b = bodies_[static_cast<std::size_t>(rb.bodyIndex_)];
    b.count = static_cast<std::uint32_t>(rb.colliders_.size());
    for (std::size_t i = 0; i < rb.colliders_.size() && i < kInlineProxies; ++i)
        b.ids[i] = static_cast<std::uint32_t>(rb.colliders_[i]->proxy_);
}

// The span looks into the Body entry or the body's vector, so it is void once colliders or bodies
// are added or removed.
std::span<const std::uint32_t> Physics::ProxiesOf(const Body& b) const {
    if (b.count <= kInlineProxies) return {b.ids, b.count};
    return b.rb->proxyIds_;
}

void Physics::LinkToObject(std::uint32_t id, Proxy& p) {
    p.object = p.collider->object().handle().index;
    if (objectProxies_.size() <= p.object) objectProxies_.resize(p.object + 1, PhysicsGrid::kNone);
    // Puts the proxy at the front of a list threaded through nextOfObject, with one head per
    // object index. An object given proxies 4 and then 9 has head 9, then 4, then kNone.
    // CollectMoved follows this list from a moved object to its colliders.
    owners_[id].nextOfObject = objectProxies_[p.object];
    objectProxies_[p.object] = id;
}

void Physics::UnlinkFromObject(std::uint32_t id, const Proxy& p) {
    // at is the link to rewrite, either the head or some entry's next, so the first proxy and a
    // later one are unlinked alike.
    for (std::uint32_t* at = &objectProxies_[p.object]; *at != PhysicsGrid::kNone; at = &owners_[*at].nextOfObject)
        if (*at == id) {
            *at = owners_[id].nextOfObject;
            return;
        }
}

// Erases pairs without queuing a TriggerExit, and sweeps out those whose colliders no longer exist
// in the same pass.
void Physics::DropPairsOf(const Collider& c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Collider* a = it->second.a.get();
        const Collider* b = it->second.b.get();
        if (a == &c || b == &c || !a || !b) it = pairs_.erase(it);
        else ++it;
    }
}

// Copies what physics needs from the collider and its transform into the proxy and its hot_ and
// owners_ entries. The version, centre and parameters are kept for Changed to compare with. The
// grid is not touched: callers must follow with an insertion or UpdateGrid.
void Physics::Refresh(Proxy& p) {
    const Collider& c = *p.collider;
    p.version = p.transform->version();
    p.localCenter = c.center;
    p.localParams = c.LocalParams();
    p.shape = c.WorldShape();
    p.aabb = p.shape.Aabb();
    // Kept to 0..31 because the next line shifts a 32-bit one by it.
    p.layer = std::clamp(c.object().layer(), 0, 31);
    p.layerBit = 1u << p.layer;
    p.trigger = c.isTrigger;
    // The id is worked out from the address, so p must be an element of proxies_ and not a copy.
    const auto id = static_cast<std::size_t>(&p - proxies_.data());
    hot_[id].aabb = p.aabb;
    hot_[id].layerBit = p.layerBit;
    owners_[id].trigger = p.trigger;
}

// Relists a proxy after its bounds changed, moving it between the grid and large_ when its span
// crosses the limit. p.range must stay the range it was inserted with until the removal is done,
// so it is assigned last.
void Physics::UpdateGrid(std::uint32_t id, Proxy& p) {
    const PhysicsGrid::CellRange r = grid_.RangeOf(p.aabb);
    if (r == p.range) {
        IndexTrigger(id, p);  // Refresh may have changed the trigger flag
        return;
    }
    const bool large = r.count() > kLargeCells;
    if (p.large) {
        if (!large) {
            large_.erase(std::find(large_.begin(), large_.end(), id));
            grid_.Insert(id, r);
        }
    } else if (large) {
        grid_.Remove(id, p.range);
        large_.push_back(id);
    } else {
        grid_.Remove(id, p.range);
        grid_.Insert(id, r);
    }
    p.range = r;
    p.large = large;
    IndexTrigger(id, p);
}

bool Physics::Changed(const Proxy& p) const {
    const Collider& c = *p.collider;
    // The version covers moves. The centre and shape settings are fields that code writes
    // directly, so they are compared by value.
    return p.transform->version() != p.version || c.center != p.localCenter || c.LocalParams() != p.localParams;
}

// The trigger flag and the layer are not part of Changed. They are compared here, so a change to
// them alone updates the flags and masks without rebuilding the shape or waking the neighbours.
void Physics::SyncProxy(std::uint32_t id) {
    Proxy& p = proxies_[id];
    if (!p.alive) return;
    const Collider& c = *p.collider;
    if (p.trigger != c.isTrigger) {
        p.trigger = owners_[id].trigger = c.isTrigger;
        IndexTrigger(id, p);
    }
    const int layer = c.object().layer();
    if (layer != p.layer) {
        p.layer = std::clamp(layer, 0, 31);
        p.layerBit = hot_[id].layerBit = 1u << p.layer;
    }
    if (Changed(p)) Resync(id, p);
}

// Looks at every proxy whether or not its object was reported as moved. The pending reports are
// then taken and dropped, since what they point to has just been checked.
void Physics::SyncTransforms() {
    for (std::uint32_t id = 0; id < proxies_.size(); ++id) SyncProxy(id);
    engine_.world().TakeMoved(moved_);
    moved_.clear();
    fresh_.clear();
}

// Fills ids_ with the proxies of moved objects and the freshly added ones, each once; bodiesOnly
// leaves out static colliders. Clearing moved_ and fresh_ is up to the caller: SyncMoved does it,
// while SyncBodies keeps them so the colliders it left out are still seen later.
void Physics::CollectMoved(bool bodiesOnly) {
    engine_.world().TakeMoved(moved_);
    ids_.clear();
    // A mark per proxy keeps each once without sorting: a crowd moves hundreds a step.
    if (collected_.size() < proxies_.size()) collected_.resize(proxies_.size(), 0);
    // New entries of collected_ start at 0, so the stamp must never be 0 or they would look
    // collected already.
    if (++collectStamp_ == 0) {
        std::fill(collected_.begin(), collected_.end(), 0u);
        collectStamp_ = 1;
    }
    auto add = [&](std::uint32_t id) {
        if ((bodiesOnly && owners_[id].body < 0) || collected_[id] == collectStamp_) return;
        collected_[id] = collectStamp_;
        ids_.push_back(id);
    };
    for (const Ref<Object>& r : moved_) {
        const Object* o = r.get();
        if (!o) continue;
        const std::uint32_t h = o->handle().index;
        // The table grows when a collider is linked, so an index past its end has no proxies.
        if (h >= objectProxies_.size()) continue;
        for (std::uint32_t id = objectProxies_[h]; id != PhysicsGrid::kNone; id = owners_[id].nextOfObject) add(id);
    }
    for (std::uint32_t id : fresh_)
        if (proxies_[id].alive) add(id);
}

void Physics::SyncMoved() {
    // The order of a pass over every proxy, so the grid's cells list them as they always did.
    CollectMoved(false);
    // Bodies stepping in order report their moves in order: often nothing to sort.
    if (!std::is_sorted(ids_.begin(), ids_.end())) std::sort(ids_.begin(), ids_.end());
    for (std::uint32_t id : ids_) SyncProxy(id);
    moved_.clear();
    fresh_.clear();
    grid_.Ready();
}

void Physics::Resync(std::uint32_t id, Proxy& p) {
    // Whatever rested on or against it must look again; an awake body that moves by itself
    // wakes what it runs into at its next step, so the search is skipped for it.
    Bounds moved = p.aabb;
    Refresh(p);
    UpdateGrid(id, p);
    if (const int b = owners_[id].body;
        b >= 0 && !states_[b].isKinematic && !states_[b].sleeping && !p.trigger)
        return;
    // The box covers the old and the new bounds: what leaned on the old place must start to fall,
    // and what lies at the new one must be pushed. Anything between the two is woken as well.
    moved.Encapsulate(p.aabb);
    WakeRegion(moved);
}

void Physics::SyncBodies() {
    // What moved since the frame began, among the bodies' colliders, in the order of a pass
    // over the bodies and their colliders; the rest waits for the next frame's sync.
    CollectMoved(true);
    if (ids_.empty()) return;
    // CollectMoved has just marked the wanted ids, so testing the marks while walking the bodies
    // gives body order without sorting ids_.
    for (const Body& body : bodies_)
        for (const std::uint32_t id : ProxiesOf(body)) {
            if (collected_[id] != collectStamp_) continue;
            Proxy& p = proxies_[id];
            if (Changed(p)) Resync(id, p);
        }
}

// Makes the trigger index agree with the proxy, which is listed while it is alive, a trigger and
// not large. A repeated call changes nothing, so it can follow any change to those flags or the
// range. indexedRange remembers where the id was listed, as p.range may already have moved on.
void Physics::IndexTrigger(std::uint32_t id, Proxy& p) {
    const bool want = p.alive && p.trigger && !p.large;
    if (p.indexed && (!want || p.indexedRange != p.range)) {
        grid_.RemoveTrigger(id, p.indexedRange);
        p.indexed = false;
    }
    if (want && !p.indexed) {
        grid_.InsertTrigger(id, p.range);
        p.indexedRange = p.range;
        p.indexed = true;
    }
}

bool Physics::TriggerNear(const Proxy& p, int body) const {
    // What DetectTriggers' walk would keep for a solid p.
    auto meets = [&](std::uint32_t id) {
        const Owner& q = owners_[id];
        return q.trigger && q.body != body && (layerCollisions_[p.layer] & hot_[id].layerBit) &&
               hot_[id].aabb.Intersects(p.aabb);
    };
    // Large triggers are kept out of the trigger index, so they have to be asked separately.
    for (std::uint32_t id : large_)
        if (meets(id)) return true;
    // p.range holds the cells of p.aabb (its step ended with UpdateGrid).
    assert(p.range == grid_.RangeOf(p.aabb));
    const PhysicsGrid::CellRange r = grid_.Occupied(p.range);
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z)
            if (const PhysicsGrid::Cell* cell = grid_.CellAt(x, z); cell && grid_.AnyTrigger(*cell, meets))
                return true;
    return false;
}

// Wakes the sleeping bodies whose colliders' bounds meet the box. Shapes are not compared, so a
// body that is close without touching may wake too.
void Physics::WakeRegion(const Bounds& b) {
    VisitRegion(b, NextStamp(), [&](std::uint32_t id) {
        if (const int b = owners_[id].body; b >= 0 && states_[b].sleeping) states_[b].WakeUp();
    });
}

void Physics::SetCellSize(float metres) {
    grid_.Reset(metres);
    large_.clear();
    for (std::uint32_t id = 0; id < proxies_.size(); ++id) {
        Proxy& p = proxies_[id];
        // Reset has emptied the grid, so the flag goes first; otherwise IndexTrigger would try to
        // remove the id from cells that are gone.
        p.indexed = false;
        if (!p.alive) continue;
        p.range = grid_.RangeOf(p.aabb);
        // Decided anew because it depends on the cell size: a plate of 40 by 40 m spans about 400
        // columns of 2 m and is large, but only about 100 columns of 4 m.
        p.large = p.range.count() > kLargeCells;
        if (p.large) large_.push_back(id);
        else grid_.Insert(id, p.range);
        IndexTrigger(id, p);
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows are written to keep the table symmetric, as a step reads only the row of the
        // collider it is working on. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
        layerCollisions_[a] &= ~(1u << b);
        layerCollisions_[b] &= ~(1u << a);
    } else {
        layerCollisions_[a] |= 1u << b;
        layerCollisions_[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(layerCollisions_[a] & (1u << b));
}

// --- traversal ---

template <class F>
void Physics::VisitRegion(const Bounds& b, std::uint32_t stamp, F&& f) {
    // f may return false to end the walk (a full results buffer).
    auto visit = [&](std::uint32_t id) {
        // A void f counts as wanting to go on, so callers that need every entry return nothing.
        if constexpr (std::is_same_v<decltype(f(id)), bool>) return f(id);
        else return f(id), true;
    };
    // An entry listed in several cells is passed on once, because the first meeting stamps it.
    // Each walk therefore needs a new stamp, and f must not start another walk: the newer stamp
    // would overwrite these marks and entries would be reported twice.
    for (std::uint32_t id : large_) {
        Hot& h = hot_[id];
        if (h.stamp == stamp) continue;
        h.stamp = stamp;
        if (h.aabb.Intersects(b) && !visit(id)) return;
    }
    const PhysicsGrid::CellRange r = grid_.OccupiedRangeOf(b);
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            const PhysicsGrid::Cell* cell = grid_.CellAt(x, z);
            if (cell && !cell->Each([&](std::uint32_t id) {
                    Hot& h = hot_[id];
                    if (h.stamp == stamp) return true;
                    h.stamp = stamp;
                    // Sharing a cell does not mean touching the box. A miss goes on to the next
                    // entry; only f can end the walk.
                    return !h.aabb.Intersects(b) || visit(id);
                }))
                return;
        }
}

// Walks the columns along o + d * t up to maxT in the order the path enters them and calls f with
// an id and the t of entry, until f returns false. Large entries come first with t 0, as they are
// in no cell. A positive pad also takes in the columns beside the path, for swept shapes. Bounds
// are not tested here; that is left to f.
template <class F>
void Physics::VisitPath(const Vec3& o, const Vec3& d, float maxT, float pad, std::uint32_t stamp, F&& f) {
    for (std::uint32_t id : large_) {
        hot_[id].stamp = stamp;
        if (!f(id, 0.0f)) return;
    }
    if (grid_.minX > grid_.maxX) return;
    const float cs = grid_.cellSize();
    // Clip the path to the occupied extent (plus the pad) so unbounded rays end.
    const float ex0 = grid_.minX * cs - pad, ex1 = (grid_.maxX + 1) * cs + pad;
    const float ez0 = grid_.minZ * cs - pad, ez1 = (grid_.maxZ + 1) * cs + pad;
    float t0 = 0, t1 = std::min(maxT, kHuge);
    const float lo[2] = {ex0, ez0}, hi[2] = {ex1, ez1};
    const float oo[2] = {o.x, o.z}, dd[2] = {d.x, d.z};
    for (int i = 0; i < 2; ++i) {
        // Parallel to this pair of edges: there is no crossing to divide for, so the path lies
        // between them all along or misses the grid.
        if (std::abs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return;
            continue;
        }
        // With edges at 0 and 10, a start at -5 and direction 1, the path enters at t 5 and leaves
        // at t 15. Going the other way the two come out reversed, hence the swap.
        float a = (lo[i] - oo[i]) / dd[i], b = (hi[i] - oo[i]) / dd[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return;
    // Cells meeting the part of the path inside the current cell, widened by the pad.
    // Each proxy once per query (the stamp), false as soon as f asks to stop.
    auto visitCell = [&](int x, int z, float tIn) {
        const PhysicsGrid::Cell* cell = grid_.CellAt(x, z);
        return !cell || cell->Each([&](std::uint32_t id) {
            Hot& h = hot_[id];
            if (h.stamp == stamp) return true;
            h.stamp = stamp;
            return f(id, tIn);
        });
    };
    auto visitSpan = [&](int cx, int cz, float tIn, float tOut) {
        if (pad <= 0) return visitCell(cx, cz, tIn);
        const Vec3 a = o + d * tIn, b = o + d * tOut;
        // With 2 m cells and a pad of 1, a stretch from x 2 to x 4 widens to 1..5 and covers cells
        // 0 to 2. Neighbouring stretches overlap, and the stamp drops the repeats.
        const int x0 = grid_.CellOf(std::min(a.x, b.x) - pad), x1 = grid_.CellOf(std::max(a.x, b.x) + pad);
        const int z0 = grid_.CellOf(std::min(a.z, b.z) - pad), z1 = grid_.CellOf(std::max(a.z, b.z) + pad);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (!visitCell(x, z, tIn)) return false;
        return true;
    };
    const Vec3 start = o + d * t0;
    int cx = grid_.CellOf(start.x), cz = grid_.CellOf(start.z);
    const int sx = d.x > 0 ? 1 : -1, sz = d.z > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // The t at which the path crosses the next column edge in x: the upper edge when moving up,
    // the lower when moving down, infinity when it never does. With 2 m cells, a start at x 1 and
    // d.x 0.5, the crossings are at t 2, 6, 10, which is nextX followed by steps of dx = 4.
    float nextX = std::abs(d.x) < 1e-12f ? inf : ((d.x > 0 ? (cx + 1) * cs : cx * cs) - o.x) / d.x;
    float nextZ = std::abs(d.z) < 1e-12f ? inf : ((d.z > 0 ? (cz + 1) * cs : cz * cs) - o.z) / d.z;
    const float dx = std::abs(d.x) < 1e-12f ? inf : cs / std::abs(d.x);
    const float dz = std::abs(d.z) < 1e-12f ? inf : cs / std::abs(d.z);
    float t = t0;
    // The walk ends when t passes t1; the guard caps the number of cells whatever rounding does to
    // t.
    for (int guard = 0; guard < 1000000; ++guard) {
        const float tOut = std::min(std::min(nextX, nextZ), t1);
        if (!visitSpan(cx, cz, t, tOut)) return;
        // When both edges are met at once z steps first, and x follows on the next turn after a
        // stretch of zero length.
        if (nextX < nextZ) {
            t = nextX;
            nextX += dx;
            cx += sx;
        } else {
            t = nextZ;
            nextZ += dz;
            cz += sz;
        }
        if (t > t1) return;
    }
}

// Finds the nearest hit on a path. near is the cheap test on the bounds and hit the exact one on
// the shape; both are given the best distance so far, so farther candidates drop out early. out is
// written only when something was hit.
template <class Near, class Hit>
bool Physics::ClosestCast(const Vec3& o, const Vec3& d, float maxT, float pad, std::uint32_t mask, bool triggers,
                          RaycastHit& out, Near&& near, Hit&& hit) {
    float best = maxT;
    std::uint32_t bestId = ~0u;
    Vec3 bestN(0), bestP(0);
    const std::uint32_t stamp = NextStamp();
    VisitPath(o, d, maxT, pad, stamp, [&](std::uint32_t id, float tEnter) {
        // Cells arrive in order of entry, so once one is entered more than pad beyond the best
        // hit, the rest cannot hold a nearer one. With best 5 and pad 1, cells entered up to t 6
        // are still looked at.
        if (tEnter - pad > best) return false;
        // Layer and bounds from the entry the walk has just read: most candidates end there.
        const Hot& h = hot_[id];
        if (!(h.layerBit & mask) || !near(h.aabb, best) || (!triggers && owners_[id].trigger)) return true;
        const Proxy& p = proxies_[id];
        float t;
        Vec3 n, pt;
        // best starts at maxT, so a first hit at exactly that distance is not smaller; the id test
        // lets it count.
        if (hit(p, best, t, n, pt) && (t < best || bestId == ~0u)) {
            best = t;
            bestId = id;
            bestN = n;
            bestP = pt;
        }
        return true;
    });
    if (bestId == ~0u) return false;
    out.point = bestP;
    out.normal = bestN;
    out.distance = best;
    out.collider = proxies_[bestId].collider;
    return true;
}

// --- queries ---

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction q) {
    // Brings in transforms changed since the last sync, at the price of checking every proxy on
    // each query.
    if (autoSyncTransforms) SyncTransforms();
    if (BadCast(origin, direction, maxDistance)) return false;
    const Vec3 d = Normalised(direction);
    const oc::Ray ray(origin, d);  // once per query, not per candidate: it normalises again
    return ClosestCast(origin, d, maxDistance, 0.0f, layerMask, HitTriggers(q), hit,
                       [&](const Bounds& b, float best) {
                           float tb;
                           // A box entered beyond the best hit cannot contain a nearer one.
                           return b.IntersectRay(ray, tb) && !(tb > best);
                       },
                       [&](const Proxy& p, float best, float& t, Vec3& n, Vec3& pt) {
                           if (!shapes::Ray(p.shape, origin, d, best, t, n)) return false;
                           pt = origin + d * t;
                           return true;
                       });
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, std::uint32_t layerMask,
                        QueryTriggerInteraction q) {
    if (autoSyncTransforms) SyncTransforms();
    // Emptied before the check below, so a rejected cast does not leave the hits of an earlier
    // one.
    out.clear();
    if (BadCast(ray.origin, ray.direction, maxDistance)) return 0;
    const bool triggers = HitTriggers(q);
    const Vec3 o = ray.origin, d = Normalised(ray.direction);
    const oc::Ray path(o, d);
    VisitPath(o, d, maxDistance, 0.0f, NextStamp(), [&](std::uint32_t id, float) {
        float tb, t;
        Vec3 n;
        const Hot& e = hot_[id];
        if (!(e.layerBit & layerMask) || !e.aabb.IntersectRay(path, tb) || tb > maxDistance ||
            (!triggers && owners_[id].trigger))
            return true;
        const Proxy& p = proxies_[id];
        if (!shapes::Ray(p.shape, o, d, maxDistance, t, n)) return true;
        RaycastHit h;
        h.point = o + d * t;
        h.normal = n;
        h.distance = t;
        h.collider = p.collider;
        out.push_back(h);
        return true;
    });
    // The walk finds hits in cell order, and large entries before the rest, so sorting waits until
    // all are in.
    SortByDistance(out);
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    RaycastAll(ray, out, maxDistance, layerMask, q);
    return out;
}

// Sweeps a sphere by one of two routes. Up to a cell's size in radius, it walks the path with the
// radius as pad and can stop early; beyond that the pad would take in many columns at each
// stretch, so one region walk is made instead. A negative radius counts as positive.
bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction q) {
    if (autoSyncTransforms) SyncTransforms();
    if (BadCast(origin, direction, maxDistance) || !std::isfinite(radius)) return false;
    radius = std::abs(radius);
    const Vec3 d = Normalised(direction);
    const bool wide = radius > grid_.cellSize();
    if (wide) {
        // Wider than a cell: test everything in the swept bounds.
        const float reach = std::min(maxDistance, kHuge);
        Bounds b = Bounds::FromMinMax(glm::min(origin, origin + d * reach), glm::max(origin, origin + d * reach));
        b.extents += Vec3(radius);
        float best = maxDistance;
        bool any = false;
        VisitRegion(b, NextStamp(), [&](std::uint32_t id) {
            if (!Accept(id, layerMask, HitTriggers(q))) return;
            const Proxy& p = proxies_[id];
            float t;
            Vec3 n, pt;
            if (shapes::SphereSweep(p.shape, origin, radius, d, best, t, n, pt) && (t < best || !any)) {
                best = t, any = true;
                hit.point = pt, hit.normal = n, hit.distance = t, hit.collider = p.collider;
            }
        });
        return any;
    }
    const oc::Ray ray(origin, d);
    return ClosestCast(origin, d, maxDistance, radius, layerMask, HitTriggers(q), hit,
                       [&](const Bounds& b, float best) {
                           Bounds fat = b;
                           // With the box grown by the radius, the path of the sphere's centre can
                           // be tested as a thin ray. Corners are taken too generously, which the
                           // exact sweep then settles.
                           fat.extents += Vec3(radius);
                           float tb;
                           return fat.IntersectRay(ray, tb) && !(tb > best);
                       },
                       [&](const Proxy& p, float best, float& t, Vec3& n, Vec3& pt) {
                           return shapes::SphereSweep(p.shape, origin, radius, d, best, t, n, pt);
                       });
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

// Collects every collider met by a box moved along direction, nearest first. The box stays aligned
// with the world axes, as no rotation is taken.
int Physics::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction q) {
    if (autoSyncTransforms) SyncTransforms();
    out.clear();
    if (BadCast(center, direction, maxDistance) || !Finite(halfExtents)) return 0;
    const Vec3 h = glm::abs(halfExtents);
    const Vec3 d = Normalised(direction);
    const bool triggers = HitTriggers(q);
    auto test = [&](std::uint32_t id) {
        if (!Accept(id, layerMask, triggers)) return;
        const Proxy& p = proxies_[id];
        float t;
        Vec3 n, pt;
        if (!shapes::BoxSweep(p.shape, center, h, d, maxDistance, t, n, pt)) return;
        RaycastHit r;
        r.point = pt, r.normal = n, r.distance = t, r.collider = p.collider;
        out.push_back(r);
    };
    // Grid columns have no height, so only the half-sizes in x and z matter for the pad.
    const float pad = std::max(h.x, h.z);
    if (pad <= grid_.cellSize()) {
        // The minimum keeps the pad above zero for a box without width, so a path running along a
        // column edge still looks at both sides.
        VisitPath(center, d, maxDistance, std::max(pad, 1e-3f), NextStamp(), [&](std::uint32_t id, float) {
            test(id);
            return true;
        });
    } else {
        const float reach = std::min(maxDistance, kHuge);
        Bounds b = Bounds::FromMinMax(glm::min(center, center + d * reach), glm::max(center, center + d * reach));
        b.extents += h;
        VisitRegion(b, NextStamp(), [&](std::uint32_t id) { test(id); });
    }
    SortByDistance(out);
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    BoxCastAll(center, halfExtents, direction, out, maxDistance, layerMask, q);
    return out;
}

// Fills results with the colliders touching the sphere and returns how many. The walk ends when
// the span is full, and the order is that of the walk, not of distance.
int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, std::uint32_t layerMask,
                           QueryTriggerInteraction q) {
    if (autoSyncTransforms) SyncTransforms();
    int n = 0;
    // An empty span has to leave here, because the walk stores a collider before it compares the
    // count with the size.
    if (results.empty() || !Finite(center) || !std::isfinite(radius)) return 0;
    const bool triggers = HitTriggers(q);
    radius = std::abs(radius);
    Bounds b;
    b.center = center;
    b.extents = Vec3(radius);
    VisitRegion(b, NextStamp(), [&](std::uint32_t id) {
        if (Accept(id, layerMask, triggers) && shapes::OverlapSphere(proxies_[id].shape, center, radius))
            results[n++] = proxies_[id].collider;
        return n < static_cast<int>(results.size());
    });
    return n;
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                        const Quat& orientation, std::uint32_t layerMask, QueryTriggerInteraction q) {
    if (autoSyncTransforms) SyncTransforms();
    int n = 0;
    if (results.empty() || !Finite(center) || !Finite(halfExtents)) return 0;
    const bool triggers = HitTriggers(q);
    const Shape box = Shape::MakeBox(center, halfExtents, orientation);
    // The upright bounds of the turned box pick the candidates; the exact test then uses its
    // orientation.
    VisitRegion(box.Aabb(), NextStamp(), [&](std::uint32_t id) {
        if (Accept(id, layerMask, triggers) && shapes::OverlapBox(proxies_[id].shape, center, box.half, orientation))
            results[n++] = proxies_[id].collider;
        return n < static_cast<int>(results.size());
    });
    return n;
}

bool Physics::CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask, QueryTriggerInteraction q) {
    // Room for one result makes the walk end at the first collider found.
    Collider* one[1];
    return OverlapSphere(center, radius, one, layerMask, q) > 0;
}

// --- simulation ---

void Physics::OnPhysicsStep() { Simulate(static_cast<float>(engine_.time().fixedDeltaTime())); }

// Runs one step. Triggers are looked for after all bodies have moved, so both sides of a pair are
// tested where they end up.
void Physics::Simulate(float dt) {
    if (autoSyncTransforms) SyncTransforms();
    else SyncBodies();
    ++step_;
    if (step_ == 0) step_ = 1;
    const int n = static_cast<int>(bodies_.size());
    for (int i = 0; i < n; ++i) IntegrateBody(i, dt);
    for (int i = 0; i < n; ++i)
        if (!states_[i].sleeping) DetectTriggers(i);
    auto asleep = [](const Collider* c) {
        const Rigidbody* rb = c->attachedRigidbody();
        return rb && rb->IsSleeping();
    };
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        // A sleeping body keeps its contacts (without stay reports) until it wakes.
        if (p.lastStep == step_ || (p.a && p.b && (asleep(p.a.get()) || asleep(p.b.get())))) {
            ++it;
            continue;
        }
        // Only trigger pairs report their end. A collision pair is dropped quietly, and the next
        // touch counts as a new CollisionEnter.
        if (p.trigger && p.a && p.b) events_.push_back(Event{EventKind::TriggerExit, p.a, p.b});
        it = pairs_.erase(it);
    }
    // Handlers may add or remove colliders and bodies, which would upset the loops above, so they
    // run last.
    Dispatch();
}

// Moves one body by dt: forces, gravity and drag change the velocity, the turn is applied whole,
// and the travel is split into sub-steps that resolve contacts as they arise. Bodies go in index
// order, so this one meets earlier bodies at their new places and later ones at their old.
// Velocity and position are worked on in locals and written back at the end.
void Physics::IntegrateBody(int self, float dt) {
    const Body& body = bodies_[static_cast<std::size_t>(self)];
    Rigidbody::State& rb = states_[static_cast<std::size_t>(self)];
    Transform& tr = *body.transform;
    if (rb.isKinematic) {
        // Forces given to a kinematic body are dropped, or they would act all at once when it
        // stops being kinematic.
        rb.pendingAcceleration = rb.pendingAngular = Vec3(0);
        rb.sleeping = false;
        return;
    }
    if (rb.sleeping) {
        // Gravity does not count here, so a resting body stays asleep until code gives it a
        // velocity or a force.
        if (rb.velocity == Vec3(0) && rb.angularVelocity == Vec3(0) && rb.pendingAcceleration == Vec3(0) &&
            rb.pendingAngular == Vec3(0))
            return;
        rb.WakeUp();
    }
    // A NaN would spread into the position and, through contacts, into other bodies.
    if (!Finite(rb.velocity) || !Finite(rb.angularVelocity) || !Finite(rb.pendingAcceleration) ||
        !Finite(rb.pendingAngular)) {
        Log::Warning("Rigidbody on \"{}\" got a non-finite velocity or force; it is stopped", body.rb->object().name());
        rb.velocity = rb.angularVelocity = rb.pendingAcceleration = rb.pendingAngular = Vec3(0);
    }
    Vec3 v = rb.velocity + rb.pendingAcceleration * dt;
    if (rb.useGravity) v += gravity * dt;
    // Dividing slows the body towards zero however large the drag is, where subtracting could turn
    // it round. Drag 2 over a 0.02 s step leaves v / 1.04.
    v *= 1.0f / (1.0f + std::max(0.0f, rb.drag) * dt);
    Vec3 w = rb.angularVelocity + rb.pendingAngular * dt;
    w *= 1.0f / (1.0f + std::max(0.0f, rb.angularDrag) * dt);
    rb.pendingAcceleration = rb.pendingAngular = Vec3(0);
    if (rb.freezeRotation) w = Vec3(0);
    rb.angularVelocity = w;
    const float wl = glm::length(w);
    const bool rotated = wl > 1e-6f;
    // w is an axis scaled by degrees per second: 90 over 0.02 s turns the body by 1.8 degrees. The
    // turn is multiplied on the left, so its axis is in world space.
    if (rotated) tr.SetRotation(AngleAxis(wl * dt, w / wl) * tr.rotation());

    // The body's solid shapes at the new rotation; the smallest sets the sub-step length so a
    // fast body cannot jump through a thin wall.
    const std::span<const std::uint32_t> ids = ProxiesOf(body);
    float minExtent = kHuge;
    for (const std::uint32_t id : ids) {
        Proxy& p = proxies_[id];
        if (rotated) Refresh(p);
        if (p.trigger) continue;
        const Shape& s = p.shape;
        minExtent = std::min(minExtent, s.kind == ShapeKind::Box ? std::min({s.half.x, s.half.y, s.half.z}) : s.radius);
    }
    Vec3 pos = tr.position();
    const Vec3 move = v * dt;
    const float len = glm::length(move);
    int steps = 1;
    // A sub-step covers at most half the smallest half-size, though never planned below 5 mm; past
    // the cap of 64 the sub-steps grow longer. A sphere of radius 0.5 moving 0.6 m needs 0.6 /
    // 0.25 = 2.4, so 3 sub-steps of 0.2 m. A body without solid shapes takes one.
    if (minExtent < kHuge && len > 0) steps = std::clamp(static_cast<int>(std::ceil(len / std::max(0.5f * minExtent, 0.005f))), 1, 64);
    const float stepDt = dt / static_cast<float>(steps);
    std::uint32_t candidates[64];
    // Shifts the position and all of the body's shapes together, triggers included, so the
    // transform needs only one write at the end.
    auto translate = [&](const Vec3& by) {
        pos += by;
        for (const std::uint32_t id : ids) {
            Shape& sh = proxies_[id].shape;
            sh.center += by, sh.a += by, sh.b += by;
        }
    };
    for (int s = 0; s < steps; ++s) {
        // Uses the velocity as earlier contacts left it, so a body stopped in one sub-step does
        // not press on in the next.
        translate(v * stepDt);
        for (const std::uint32_t id : ids) {
            Proxy& p = proxies_[id];
            if (p.trigger) continue;
            int n = 0;
            // Candidates are collected first and resolved afterwards, because resolving moves the
            // shape being searched around. The walk stops at the 64 that the array holds.
            VisitRegion(p.shape.Aabb(), NextStamp(), [&](std::uint32_t other) {
                const Owner& q = owners_[other];
                if (!q.trigger && q.body != self && (layerCollisions_[p.layer] & hot_[other].layerBit)) candidates[n++] = other;
                return n < 64;
            });
            for (int k = 0; k < n; ++k) {
                const Proxy& q = proxies_[candidates[k]];
                Vec3 normal, point;
                float depth;
                if (!shapes::Penetration(p.shape, q.shape, normal, depth, point)) continue;
                const int ob = owners_[candidates[k]].body;
                // A kinematic body is treated like a static collider: it is not pushed, and its
                // velocity is taken as zero.
                Rigidbody::State* other = ob >= 0 && !states_[ob].isKinematic ? &states_[ob] : nullptr;
                if (other && other->sleeping) other->WakeUp();
                const Vec3 ov = other ? other->velocity : Vec3(0);
                const Vec3 rel = v - ov;
                const float share = other ? other->mass / (rb.mass + other->mass) : 1.0f;
                // The overlap is split by mass: a 1 kg body against a 3 kg one backs off by 3 / 4
                // of it, and against a static collider by all of it. contactSlop is left in place
                // so that a resting pair still touches in the next step.
                translate(normal * (std::max(0.0f, depth - contactSlop) * share));
                const float vn = glm::dot(rel, normal);
                // Only an approaching pair gets an impulse; one already separating would be pulled
                // back together.
                if (vn < 0) {
                    if (other) {
                        const float im = Rigidbody::InverseMass(rb.mass), om = Rigidbody::InverseMass(other->mass);
                        // The impulse that ends the approach without a bounce. With inverse masses
                        // 1 and 1/3 and a closing speed of 4 m/s, j is 4 / (4/3) = 3, so the body
                        // loses 3 m/s, the resting one gains 1, and both go on at 1 m/s.
                        const float j = -vn / (im + om);
                        v += normal * (j * im);
                        other->velocity -= normal * (j * om);
                    } else {
                        v -= normal * vn;
                    }
                    const Vec3 r2 = v - ov;
                    const Vec3 vt = r2 - normal * glm::dot(r2, normal);
                    const float vtl = glm::length(vt);
                    // Friction takes off at most friction times the closing speed, and the minimum
                    // keeps it from reversing the slide. With friction 0.5 and closing speed 4, a
                    // slide of 3 m/s drops to 1.
                    if (vtl > 1e-6f) v -= vt * (std::min(vtl, rb.friction * -vn) / vtl);
                }
                // rel was taken before the impulse, so handlers are told the speed of the impact
                // and not what is left of it.
                TouchPair(id, candidates[k], false, point, normal, depth, rel);
            }
        }
    }
    rb.velocity = v;
    tr.SetPosition(pos);
    for (const std::uint32_t id : ids) {
        // The shapes moved along already; only the bookkeeping follows.
        Proxy& p = proxies_[id];
        p.aabb = p.shape.Aabb();
        hot_[id].aabb = p.aabb;
        // Read after SetPosition, so the next sync does not take the body's own move for an
        // outside change and rebuild the proxy.
        p.version = p.transform->version();
        UpdateGrid(id, p);
    }
    constexpr float kSleepSpeed = 0.05f, kSleepTurn = 3.0f;  // m/s, degrees/s
    constexpr int kSleepSteps = 25;                         // half a second at 50 steps/s
    if (glm::length(v) < kSleepSpeed && wl < kSleepTurn) {
        // The steps must be consecutive: a single faster one sets the count back to zero.
        if (++rb.stillSteps >= kSleepSteps) rb.Sleep();
    } else {
        rb.stillSteps = 0;
    }
}

// Reports the overlaps of one awake body's colliders in which at least one side is a trigger; two
// triggers count as well. Colliders of the same body are left out, and a pair of static colliders
// is never looked at.
void Physics::DetectTriggers(int body) {
    for (const std::uint32_t self : ProxiesOf(bodies_[static_cast<std::size_t>(body)])) {
        Proxy& p = proxies_[self];
        scratch_.clear();
        // A solid collider meets only triggers: most of a crowd has none near.
        if (!p.trigger && !TriggerNear(p, body)) continue;
        VisitRegion(p.aabb, NextStamp(), [&](std::uint32_t id) {
            const Owner& q = owners_[id];
            if ((p.trigger || q.trigger) && q.body != body && (layerCollisions_[p.layer] & hot_[id].layerBit))
                scratch_.push_back(id);
        });
        for (std::uint32_t id : scratch_) {
            const Proxy& q = proxies_[id];
            Vec3 n, pt;
            float depth;
            // The other body may find the same pair in its own turn; TouchPair lets only the first
            // report of a step through.
            if (shapes::Penetration(p.shape, q.shape, n, depth, pt)) TouchPair(self, id, true, pt, n, depth, Vec3(0));
        }
    }
}

// Notes that two colliders touch in this step and queues the event: Enter for a new pair, Stay for
// a trigger pair already known, nothing for a lasting collision. lastStep drops repeats from
// further sub-steps or from the other side.
void Physics::TouchPair(std::uint32_t pa, std::uint32_t pb, bool trigger, const Vec3& point, const Vec3& normal,
                        float depth, const Vec3& relVel) {
    auto [it, added] = pairs_.try_emplace(PairKey(owners_[pa].collider, owners_[pb].collider));
    Pair& p = it->second;
    if (!added && p.lastStep == step_) return;
    p.lastStep = step_;
    if (added) {
        Collider& a = *proxies_[pa].collider;
        Collider& b = *proxies_[pb].collider;
        // a is the collider that found the pair. The normal and relative velocity are given from
        // its side, and Dispatch negates them for b.
        p.a = &a;
        p.b = &b;
        p.trigger = trigger;
        Event e{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, &a, &b};
        e.point = point, e.normal = normal, e.depth = depth, e.relativeVelocity = relVel;
        events_.push_back(e);
    } else if (p.trigger) {
        events_.push_back(Event{EventKind::TriggerStay, p.a, p.b});
    }
}

namespace {
// Runs fn on the enabled components of the collider's object and, when different, of its
// body's object.
template <class F>
void DeliverTo(Collider& self, F&& fn) {
    Object* targets[2] = {&self.object(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != targets[0]) targets[1] = &rb->object();
    for (Object* o : targets) {
        if (!o) continue;
        const auto& comps = o->components();
        // Goes by index and reads the size each time, as a handler may add components and move the
        // list's storage.
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->isActiveAndEnabled()) fn(*c);
        }
    }
}
}  // namespace

void Physics::Dispatch() {
    if (events_.empty()) return;
    std::vector<Event> events;
    // Events queued by a handler land in the emptied events_ and wait for the next dispatch
    // instead of growing the list being walked.
    events.swap(events_);
    for (const Event& e : events) {
        // Earlier handlers may have switched either side off: its contacts then ended silently.
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        auto live = [&] { return e.a && e.b && a->proxy_ >= 0 && b->proxy_ >= 0; };
        if (!live()) continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                DeliverTo(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
                // Asked again because the handlers just run for a may have removed either
                // collider.
                if (live()) DeliverTo(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
                break;
            case EventKind::TriggerStay:
                DeliverTo(*a, [&](Component& c) { c.OnTriggerStay(*b); });
                if (live()) DeliverTo(*b, [&](Component& c) { c.OnTriggerStay(*a); });
                break;
            case EventKind::TriggerExit:
                DeliverTo(*a, [&](Component& c) { c.OnTriggerExit(*b); });
                if (live()) DeliverTo(*b, [&](Component& c) { c.OnTriggerExit(*a); });
                break;
            case EventKind::CollisionEnter: {
                for (int side = 0; side < 2; ++side) {
                    Collider* self = side == 0 ? e.a.get() : e.b.get();
                    Collider* other = side == 0 ? e.b.get() : e.a.get();
                    if (!self || !other || self->proxy_ < 0 || other->proxy_ < 0) break;
                    Collision& col = collision_;  // its contact list's storage is kept
                    col.contacts.clear();
                    // The same Collision is refilled for each delivery, so a handler that wants to
                    // keep its contents has to copy them.
                    col.collider = other;
                    col.rigidbody = other->attachedRigidbody();
                    col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                    ContactPoint cp;
                    cp.point = e.point;
                    cp.normal = side == 0 ? e.normal : -e.normal;
                    // Depth is positive for an overlap and separation negative: 0.02 m deep gives
                    // -0.02.
                    cp.separation = -e.depth;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                    col.contacts.push_back(cp);
                    DeliverTo(*self, [&](Component& c) { c.OnCollisionEnter(col); });
                }
                break;
            }
        }
    }
    events.clear();
    // If handlers queued new events, events_ holds them and must stay; the old storage is then let
    // go.
    if (events_.empty()) events_.swap(events);  // keep the storage
}

}  // namespace oc
