#pragma once
// Physics: the collision world of one engine. It keeps every enabled collider in a uniform
// grid (PhysicsGrid), answers ray, sphere and box queries against it, and at each fixed step
// moves the bodies, pushes them out of solid colliders and reports contacts.
//
// Queries see the colliders as of the last sync: at each frame start the colliders whose
// transforms moved (or whose objects changed layer) and those added in the last frame, at each
// physics step those of them that belong to bodies, a collider at once when it is enabled;
// SyncTransforms() (or autoSyncTransforms) looks at every collider, for sizes and centres that
// code changed later. Transforms report their own moves (Transform::Watch), so a sync costs
// what moved, not the size of the city.
// Units are metres; directions need not be normalised; a maxDistance of kInfinity is
// unbounded; a negative or non-finite one finds nothing. Layer masks select object layers
// (engine.layers() names them).
//
// Bodies move in sub-steps no longer than half their smallest extent, are pushed out of solid
// colliders without bounce, lose sliding speed to friction, and fall asleep after half a
// second at rest (see Rigidbody). Rotation comes only from angular velocity; contacts do not
// spin bodies.
//
// Contacts, after each step's integration: a pair of overlapping colliders where at least one
// side has a body and at least one is a trigger reports OnTriggerEnter on the first step,
// OnTriggerStay on each later one and OnTriggerExit on the first step apart. A dynamic body
// meeting a solid collider reports OnCollisionEnter once per touch. Each side's handlers run
// on the collider's object and, when different, on its body's object, for enabled components.
// Disabling a collider or deactivating its object ends its contacts silently; enabling it
// again reports Enter anew.

#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RecyclingAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsGrid.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"

namespace oc {

class Physics : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t kAllLayers = ~0u;
    // Every layer but "Ignore Raycast" (2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

    explicit Physics(Engine& engine);
    ~Physics() override;
    // The current engine's physics.
    static Physics& Instance();

    Vec3 gravity{0, -9.81f, 0};
    // What UseGlobal means for queries.
    bool queriesHitTriggers = true;
    // Sync every query with the transforms (costs a pass over all colliders per query).
    bool autoSyncTransforms = false;
    // Bodies may stay this far inside what they rest on, so resting contact stays steady.
    float contactSlop = 0.005f;

    // --- queries ---
    // Closest hit of a ray. Colliders the ray starts inside are not hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether anything is hit, without the details.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first, one per collider. The second form reuses out's
    // storage and returns the count.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                   std::uint32_t layerMask = kDefaultRaycastLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Closest hit of a sphere of radius moved from origin along direction. A collider the
    // sphere overlaps at the start is hit at distance 0 (point: its nearest point).
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                    std::uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider an unrotated box of halfExtents meets moving from center along direction,
    // nearest first (ties in the order found); those overlapping at the start come first at
    // distance 0. Spheres and unrotated boxes are exact; rotated boxes and capsules are met
    // by their world bounds.
    std::vector<RaycastHit> BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                                       float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, std::vector<RaycastHit>& out,
                   float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping a sphere or a box, written to results; returns how many (at most
    // results.size(); the rest are not reported). Never allocates.
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                      std::uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                   const Quat& orientation = Quat(1, 0, 0, 0), std::uint32_t layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layers whose colliders neither stop each other nor report contacts.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Looks at every collider for poses, sizes, centres, layers and trigger flags changed
    // since the last sync.
    void SyncTransforms();
    // Advances bodies by seconds and reports contacts (the engine calls it each fixed step).
    void Simulate(float seconds);
    // Cell edge of the broad-phase grid in metres (default 16); changing it rebuilds the grid.
    float cellSize() const { return grid_.cellSize(); }
    void SetCellSize(float metres);
    std::size_t colliderCount() const { return proxies_.size() - freeProxies_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Picks up what was reported moved since the last sync (transforms of colliders, layer
    // changes) and colliders added since; the frame start runs it. Sizes, centres and trigger
    // flags changed by code later than the frame a collider was added need SyncTransforms.
    void SyncMoved();

    // --- EngineSystem ---
    void OnFrameBegin() override { SyncMoved(); }
    void OnPhysicsStep() override;

    // --- used by colliders and bodies ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    Bounds ProxyBounds(int proxy) const { return proxies_[static_cast<std::size_t>(proxy)].aabb; }

private:
    // Four cache lines: what the frame sync checks of a proxy that did not change, its shape,
    // and its place in the grid.
    struct alignas(64) Proxy {
        Collider* collider = nullptr;
        Transform* transform = nullptr;  // the collider's, which never changes
        std::uint64_t version = 0;
        Vec3 localCenter{0};
        Vec4 localParams{0};
        std::uint32_t layerBit = 1;
        int layer = 0;
        bool trigger = false;
        bool large = false;
        bool alive = false;
        bool indexed = false;  // in the grid's trigger lists, of the cells of indexedRange
        Shape shape;
        std::uint32_t object = 0;  // handle index of the collider's object
        Rigidbody* body = nullptr;
        Bounds aabb;
        PhysicsGrid::CellRange range;
        PhysicsGrid::CellRange indexedRange;
    };
    // What a region walk reads of every proxy it passes, kept apart and small (two to a cache
    // line) so that the walk stays in cache however large the city or the crowd: a copy of the
    // proxy's bounds and layer bit, and the stamp of the last query that saw it.
    struct alignas(32) Hot {
        Bounds aabb;
        std::uint32_t stamp = 0;
        std::uint32_t layerBit = 1;
    };
    // What the step's filters read of a proxy the walk met (its body's index in bodies_, -1
    // for none, and a copy of its trigger flag), the next proxy of the same object (the
    // chain objectProxies_ starts), and its collider's id, so that a contact that goes on
    // finds its pair without reading either collider.
    struct Owner {
        int body = -1;
        std::uint32_t nextOfObject = PhysicsGrid::kNone;
        std::uint32_t collider = 0;
        bool trigger = false;
    };
    // A body as the step's loops see it: its proxies' ids in the order of its colliders, inline
    // for the usual few (more live in the Rigidbody's proxyIds_), so a pass over the bodies
    // reads one compact array instead of each body's collider list and colliders. Its step
    // state is in states_, same index.
    static constexpr std::uint32_t kInlineProxies = 4;
    struct Body {
        Rigidbody* rb = nullptr;
        Transform* transform = nullptr;  // the body's, which never changes
        std::uint32_t count = 0;
        std::uint32_t ids[kInlineProxies] = {};
    };
    struct Pair {
        Ref<Collider> a, b;
        std::uint32_t lastStep = 0;
        bool trigger = false;
    };
    enum class EventKind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Vec3 point{0}, normal{0};  // normal from b towards a
        float depth = 0;
        Vec3 relativeVelocity{0};  // a's minus b's
    };

    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
    // Whether a query's filter takes proxy id, from the copies beside the walk (the proxy
    // itself is read only for what passes).
    bool Accept(std::uint32_t id, std::uint32_t mask, bool triggers) const {
        return (hot_[id].layerBit & mask) && (triggers || !owners_[id].trigger);
    }
    std::uint32_t NextStamp();
    void Refresh(Proxy& p);
    void UpdateGrid(std::uint32_t id, Proxy& p);
    bool Changed(const Proxy& p) const;
    void SyncProxy(std::uint32_t id);
    // Fills ids_ with the proxies of what moved and of fresh colliders (of bodies only, if
    // asked), once each and marked in collected_ with collectStamp_, in no particular order;
    // the moved objects stay in moved_ until a frame sync.
    void CollectMoved(bool bodiesOnly);
    void SyncBodies();
    // Re-reads a moved proxy into the grid and wakes what was near it.
    void Resync(std::uint32_t id, Proxy& p);
    void WakeRegion(const Bounds& b);
    // Keeps the grid's trigger lists holding the live triggers that are not large.
    void IndexTrigger(std::uint32_t id, Proxy& p);
    // Whether a trigger of another body that p's layer meets overlaps p's bounds (a look at
    // the triggers alone).
    bool TriggerNear(const Proxy& p, int body) const;
    // The proxies of a body's colliders, in the order of Rigidbody::colliders().
    std::span<const std::uint32_t> ProxiesOf(const Body& b) const;
    void RefreshBody(Rigidbody& rb);
    void LinkToObject(std::uint32_t id, Proxy& p);
    void UnlinkFromObject(std::uint32_t id, const Proxy& p);
    void ResolveBody(Collider& c, const Rigidbody* excluded);
    void SetColliderBody(Collider& c, Rigidbody* body);
    void DropPairsOf(const Collider& c);
    // Visits each proxy id whose cells meet the column range, once per query.
    template <class F> void VisitRegion(const Bounds& b, std::uint32_t stamp, F&& f);
    // Visits proxies near the segment o + d t, t in [0, maxT], nearest cells first; cells
    // within pad of the path are included. f(id, tEnter) returns false
    // to stop.
    template <class F> void VisitPath(const Vec3& o, const Vec3& d, float maxT, float pad, std::uint32_t stamp, F&& f);
    // The nearest hit along the path: near(bounds, best) tests a candidate's bounds (its copy
    // beside the walk), hit(proxy, best, t, n, pt) its shape.
    template <class Near, class Hit>
    bool ClosestCast(const Vec3& o, const Vec3& d, float maxT, float pad, std::uint32_t mask, bool triggers,
                     RaycastHit& out, Near&& near, Hit&& hit);
    void IntegrateBody(int body, float dt);
    void DetectTriggers(int body);
    // A contact between proxies a and b this step.
    void TouchPair(std::uint32_t a, std::uint32_t b, bool trigger, const Vec3& point, const Vec3& normal, float depth,
                   const Vec3& relVel);
    void Dispatch();

    Engine& engine_;
    PhysicsGrid grid_;
    std::vector<Proxy> proxies_;
    std::vector<Hot> hot_;       // beside proxies_, same index
    std::vector<Owner> owners_;  // beside proxies_, same index
    std::vector<std::uint32_t> freeProxies_;
    std::vector<std::uint32_t> large_;
    std::vector<Body> bodies_;
    std::vector<Rigidbody::State> states_;  // beside bodies_, same index (Rigidbody::state_)
    // By handle index of an object: the first of its proxies (chained through
    // Owner::nextOfObject), so a moved object's colliders are found without reading it.
    std::vector<std::uint32_t> objectProxies_;
    // The colliders a body added or removed re-resolves, kept between calls.
    std::vector<Collider*> bodyColliders_;
    // Pairs begin and end all the time: their nodes are recycled rather than allocated.
    std::unordered_map<std::uint64_t, Pair, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       RecyclingAllocator<std::pair<const std::uint64_t, Pair>>>
        pairs_;
    std::vector<Event> events_;
    std::vector<std::uint32_t> scratch_;
    Collision collision_;
    std::vector<Ref<Object>> moved_;        // reported moved since the last frame sync
    std::vector<std::uint32_t> fresh_;      // added since the last frame sync
    std::vector<std::uint32_t> ids_;
    std::vector<std::uint32_t> collected_;  // beside proxies_: the collection that took it last
    std::uint32_t collectStamp_ = 0;
    std::uint32_t stamp_ = 0;
    std::uint32_t step_ = 0;
    std::uint32_t layerCollisions_[32];
};

}  // namespace oc
