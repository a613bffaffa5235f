// Our physics against Bullet on the same generated grid city and the same queries. Ends with
// one line per query and city size:
//   query=<name> city=<blocks> ours_ns=<median> bullet_ns=<median> ratio=<ours/bullet>

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SphereCollider.h"

using namespace oc;

namespace {

// Blocks repeat every 52 m: 40 m of building land, then 12 m of street.
constexpr float kBlock = 40, kStreet = 12, kPitch = kBlock + kStreet;
// Must stay a power of two, because Run wraps its index with a bit mask.
constexpr int kQueries = 1024;

struct BoxDef {
    Vec3 center, half;
};

// Everything is drawn from one generator with a fixed seed, so a given block count yields the same
// city on each run. Queries and Bullet go on drawing from it, so adding or reordering a draw
// changes what follows.
struct City {
    int blocks = 0;
    std::vector<BoxDef> statics;  // buildings, then the ground last
    std::vector<Vec3> spheres;
    std::vector<BoxDef> cars;
    Random random{7};

    // A point on a street, at height y.
    Vec3 StreetPoint(float y) {
        const int line = random.Range(0, blocks);
        const float across = line * kPitch + kBlock + random.Range(1.0f, kStreet - 1.0f);
        const float along = random.Range(0.0f, blocks * kPitch);
        // The last draw picks which axis the street runs along.
        return random.Range(0, 2) == 0 ? Vec3(across, y, along) : Vec3(along, y, across);
    }

    explicit City(int n) : blocks(n) {
        for (int bx = 0; bx < n; ++bx)
            for (int bz = 0; bz < n; ++bz)
                for (int k = 0; k < 2; ++k) {
                    const float w = random.Range(8.0f, 16.0f), d = random.Range(8.0f, 16.0f), h = random.Range(10.0f, 80.0f);
                    // One building in each half of the block.
                    const float x0 = bx * kPitch + k * kBlock * 0.5f;
                    // Keeps the building inside its own 20 m half, so the two in a block cannot
                    // overlap. With w = 10 the centre lies 5 to 15 m from x0.
                    const float x = x0 + random.Range(w * 0.5f, kBlock * 0.5f - w * 0.5f);
                    const float z = bz * kPitch + random.Range(d * 0.5f, kBlock - d * 0.5f);
                    statics.push_back({{x, h * 0.5f, z}, {w * 0.5f, h * 0.5f, d * 0.5f}});
                }
        const float size = n * kPitch;
        // The ground is a box 1 m thick with its top at y = 0, reaching one street width past the
        // city on each side. For 50 blocks size is 2600 m and the half extent 1312 m.
        statics.push_back({{size * 0.5f, -0.5f, size * 0.5f}, {size * 0.5f + kStreet, 0.5f, size * 0.5f + kStreet}});
        // Balls of radius 0.5 and cars of half height 0.75 start 2 cm above the ground. They are
        // not checked against each other, so some may overlap.
        for (int i = 0; i < 500; ++i) spheres.push_back(StreetPoint(0.52f));
        for (int i = 0; i < 200; ++i) cars.push_back({StreetPoint(0.77f), {2.25f, 0.75f, 1.0f}});
    }
};

// Inputs are drawn once, ahead of timing, so both engines answer the same questions and the loops
// do not pay for random numbers.
struct Queries {
    std::vector<Vec3> rayFrom, rayDir;
    std::vector<float> rayLen;
    std::vector<Vec3> downFrom, streetPoints, castFrom;
    explicit Queries(City& c) {
        for (int i = 0; i < kQueries; ++i) {
            rayFrom.push_back(c.StreetPoint(1.5f));
            const float a = c.random.Range(0.0f, 6.2831853f);
            // Sine and cosine of one angle give a level direction of length 1, so rayLen is a
            // distance in metres.
            rayDir.push_back({std::sin(a), 0, std::cos(a)});
            rayLen.push_back(c.random.Range(1.0f, 100.0f));
            const float size = c.blocks * kPitch;
            // The highest roof is at 80 m, so these start above everything; RayDown's 500 m reach
            // y = -50, below the ground.
            downFrom.push_back({c.random.Range(0.0f, size), 450, c.random.Range(0.0f, size)});
            streetPoints.push_back(c.StreetPoint(1.5f));
            castFrom.push_back(c.StreetPoint(1.5f));
        }
    }
};

// The engine owns the world and its objects. The raw pointers here are valid only as long as it
// lives.
struct Ours {
    std::unique_ptr<Engine> engine;
    Physics* physics = nullptr;
    std::vector<Rigidbody*> bodies;
    explicit Ours(const City& c) {
        engine = std::make_unique<Engine>(EngineConfig{});
        physics = engine->system<Physics>();
        // OC_CELL overrides the cell size from the environment, before any collider exists.
        if (const char* cs = std::getenv("OC_CELL")) physics->SetCellSize(std::atof(cs));
        World& w = engine->world();
        // Static boxes in shuffled order, as on Bullet's side (a streamed city adds them so).
        std::vector<std::size_t> order(c.statics.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Its own generator, since the city is const here and its sequence must be left for
        // Bullet's shuffle.
        Random shuffle{11};
        shuffle.Shuffle(order);
        for (std::size_t i : order) {
            const BoxDef& b = c.statics[i];
            Object* o = w.CreateObject("Building");
            o->transform().SetPosition(b.center);
            o->AddComponent<BoxCollider>()->size = b.half * 2.0f;
        }
        for (const Vec3& p : c.spheres) {
            Object* o = w.CreateObject("Ball");
            o->transform().SetPosition(p);
            o->AddComponent<SphereCollider>()->radius = 0.5f;
            bodies.push_back(o->AddComponent<Rigidbody>());
        }
        for (const BoxDef& b : c.cars) {
            Object* o = w.CreateObject("Car");
            o->transform().SetPosition(b.center);
            o->AddComponent<BoxCollider>()->size = b.half * 2.0f;
            bodies.push_back(o->AddComponent<Rigidbody>());
            bodies.back()->mass() = 1200;
        }
        // The queries are timed before any step, so the colliders' placements have to be brought
        // up to date here.
        physics->SyncTransforms();
    }
};

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// Member order matters: the world is built after the parts it points to, and destruction in
// reverse order frees bodies before the motion states and shapes they use.
struct Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btSphereShape sphere5{5}, sphere50{50}, castSphere{0.22f};
    btCollisionObject probe5, probe50;

    // Takes ownership of shape. Mass 0 makes a static body in Bullet, which keeps zero inertia;
    // any positive mass gets inertia from the shape.
    btRigidBody* Add(btCollisionShape* shape, const Vec3& at, float mass) {
        shapes.emplace_back(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(Bt(at));
        states.push_back(std::make_unique<btDefaultMotionState>(t));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    explicit Bullet(City& c) {
        world.setGravity({0, -9.81f, 0});
        // Leaves the bounds of inactive objects alone in each step, so thousands of static boxes
        // are not recomputed.
        world.setForceUpdateAllAabbs(false);
        // Static boxes in shuffled order, as a streamed city would add them.
        std::vector<std::size_t> order(c.statics.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        c.random.Shuffle(order);
        for (std::size_t i : order) Add(new btBoxShape(Bt(c.statics[i].half)), c.statics[i].center, 0);
        for (const Vec3& p : c.spheres) Add(new btSphereShape(0.5f), p, 1);
        for (const BoxDef& b : c.cars) Add(new btBoxShape(Bt(b.half)), b.center, 1200);
        // The probes are never added to the world; Overlap only places them and passes them to
        // contactTest, so they do not show up in other queries.
        probe5.setCollisionShape(&sphere5);
        probe50.setCollisionShape(&sphere50);
    }
    ~Bullet() {
        // The world holds plain pointers and outlives the bodies vector, so each body must leave
        // it before being freed.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// Bullet reports contact points, not objects. Points of one object arrive in a row, so comparing
// with the last object is enough: a box touched at three points counts once.
struct CountHits : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* last = nullptr;
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (b->getCollisionObject() != last) {
            last = b->getCollisionObject();
            ++count;
        }
        return 0;
    }
};

// Members are initialised in declaration order, and queries and bullet both draw from city's
// generator. Swapping them would change the queries and the order in which boxes are added.
struct Scene {
    int blocks;
    City city;
    Queries queries;
    Ours ours;
    Bullet bullet;
    explicit Scene(int n) : blocks(n), city(n), queries(city), ours(city), bullet(city) {}
};

// Keyed by blocks per side. Scenes are filled in main before the benchmarks run and shared by all
// runs of that city size.
std::map<int, std::unique_ptr<Scene>> gScenes;

// The capsule solver's segment-to-box point against the ternary search it replaced, on a
// million random cases: how many come out farther from the box, and the worst excess.
float SqDistToBox(const Vec3& p, const Vec3& h) {
    // The box is centred on the origin with half extents h. A point inside clamps to itself and
    // gives 0; (3, 0, 0) against h = (1, 1, 1) gives 4.
    const Vec3 q = glm::clamp(p, -h, h) - p;
    return glm::dot(q, q);
}
void ShapeCheck() {
    Random r{3};
    int worse = 0;
    float worst = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const Vec3 h(r.Range(0.05f, 4.0f), r.Range(0.05f, 4.0f), r.Range(0.05f, 4.0f));
        const Vec3 a(r.Range(-6.0f, 6.0f), r.Range(-6.0f, 6.0f), r.Range(-6.0f, 6.0f));
        // One case in ten is vertical, like an upright capsule, which random directions would
        // hardly ever produce.
        Vec3 dir = i % 10 == 0 ? Vec3(0, 1, 0) : Vec3(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        // Normalizing a vector of almost no length would give unusable numbers.
        if (glm::length(dir) < 1e-6f) dir = Vec3(0, 1, 0);
        const Vec3 b = a + glm::normalize(dir) * r.Range(0.0f, 4.0f);
        float lo = 0, hi = 1;
        // Distance to a box is convex along a segment, so the third beyond the farther probe can
        // be dropped. Forty rounds leave (2/3)^40, about 9e-8 of the segment.
        for (int it = 0; it < 40; ++it) {
            const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (SqDistToBox(a + (b - a) * m1, h) <= SqDistToBox(a + (b - a) * m2, h)) hi = m2;
            else lo = m1;
        }
        const float searched = std::sqrt(SqDistToBox(a + (b - a) * ((lo + hi) * 0.5f), h));
        const float exact = std::sqrt(SqDistToBox(shapes::SegmentPointNearestBox(a, b, h), h));
        // Only an excess over 0.1 mm counts, which leaves room for rounding. A negative difference
        // means the direct answer was nearer, and worst stays at 0 or above.
        if (exact - searched > 1e-4f) ++worse;
        worst = std::max(worst, exact - searched);
    }
    std::printf("shape_check cases=1000000 farther_than_search=%d worst_excess_m=%.2e\n", worse, worst);
}

using QueryFn = void (*)(Scene&, int, bool);

void RayClosest(Scene& s, int i, bool bullet) {
    const Queries& q = s.queries;
    if (!bullet) {
        RaycastHit hit;
        benchmark::DoNotOptimize(s.ours.physics->Raycast(q.rayFrom[i], q.rayDir[i], hit, q.rayLen[i]));
    } else {
        // Bullet takes end points where ours takes a direction and length, so the end is worked
        // out to describe the same ray.
        const btVector3 from = Bt(q.rayFrom[i]), to = Bt(q.rayFrom[i] + q.rayDir[i] * q.rayLen[i]);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        s.bullet.world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.hasHit());
    }
}

void RayDown(Scene& s, int i, bool bullet) {
    const Vec3 from = s.queries.downFrom[i];
    if (!bullet) {
        RaycastHit hit;
        benchmark::DoNotOptimize(s.ours.physics->Raycast(from, {0, -1, 0}, hit, 500));
    } else {
        const btVector3 a = Bt(from), b = Bt(from - Vec3(0, 500, 0));
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        s.bullet.world.rayTest(a, b, cb);
        benchmark::DoNotOptimize(cb.hasHit());
    }
}

void RayAll(Scene& s, int i, bool bullet) {
    const Queries& q = s.queries;
    if (!bullet) {
        // Static, so the vector's storage can serve later calls; Bullet's callback below starts
        // with empty arrays each time.
        static std::vector<RaycastHit> hits;
        benchmark::DoNotOptimize(s.ours.physics->RaycastAll(Ray(q.rayFrom[i], q.rayDir[i]), hits, 100));
    } else {
        const btVector3 from = Bt(q.rayFrom[i]), to = Bt(q.rayFrom[i] + q.rayDir[i] * 100.0f);
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        s.bullet.world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_collisionObjects.size());
    }
}

template <int Radius>
void Overlap(Scene& s, int i, bool bullet) {
    // The radius is a template argument because QueryFn has no room for one. Only 5 and 50 have a
    // probe: another value would silently use the 50 m sphere on Bullet's side.
    const Vec3 c = s.queries.streetPoints[i];
    if (!bullet) {
        // Room for at most 1024 colliders.
        static std::array<Collider*, 1024> buf;
        benchmark::DoNotOptimize(s.ours.physics->OverlapSphere(c, float(Radius), buf));
    } else {
        btCollisionObject& probe = Radius == 5 ? s.bullet.probe5 : s.bullet.probe50;
        btTransform t;
        t.setIdentity();
        t.setOrigin(Bt(c));
        probe.setWorldTransform(t);
        CountHits cb;
        s.bullet.world.contactTest(&probe, cb);
        benchmark::DoNotOptimize(cb.count);
    }
}

void SphereCast(Scene& s, int i, bool bullet) {
    const Vec3 from = s.queries.castFrom[i];
    if (!bullet) {
        RaycastHit hit;
        // From 1.5 m up, a sphere of radius 0.22 meets bare ground after 1.28 m, well within the
        // 10 m sweep.
        benchmark::DoNotOptimize(s.ours.physics->SphereCast(from, 0.22f, {0, -1, 0}, hit, 10));
    } else {
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(Bt(from));
        b.setOrigin(Bt(from - Vec3(0, 10, 0)));
        btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
        s.bullet.world.convexSweepTest(&s.bullet.castSphere, a, b, cb);
        benchmark::DoNotOptimize(cb.hasHit());
    }
}

// Ours with the frame's collider sync (what the engine runs before its steps), which Bullet
// does inside its step.
void Step(Scene& s, int, bool bullet) {
    if (!bullet) {
        s.ours.physics->SyncMoved();
        s.ours.physics->Simulate(0.02f);
    } else {
        // With zero substeps Bullet advances once by exactly 0.02 s, as ours does. Otherwise it
        // would cut time into its own fixed steps and carry the rest over.
        s.bullet.world.stepSimulation(0.02f, 0);
    }
}

// The same with every body kept awake: the cost of simulating, not of sleeping.
void StepAwake(Scene& s, int, bool bullet) {
    if (!bullet) {
        for (Rigidbody* b : s.ours.bodies) b->WakeUp();
        s.ours.physics->SyncMoved();
        s.ours.physics->Simulate(0.02f);
    } else {
        // Bullet's list also holds the static boxes, whose inverse mass is 0, so they are skipped;
        // ours lists moving bodies only.
        for (auto& b : s.bullet.bodies)
            if (b->getInvMass() > 0) b->activate(true);
        s.bullet.world.stepSimulation(0.02f, 0);
    }
}

// The scene must already be in gScenes, as at() throws for an unknown size. Each run begins with
// query 0 and returns to it after the last: (1023 + 1) & 1023 = 0.
void Run(benchmark::State& state, int blocks, QueryFn fn, bool bullet) {
    Scene& s = *gScenes.at(blocks);
    int i = 0;
    for (auto _ : state) {
        fn(s, i, bullet);
        i = (i + 1) & (kQueries - 1);
    }
}

// Prints the usual table and also keeps the medians for the summary in main. Inside this struct,
// Run is the reporter's result type, not the function above.
struct Medians : benchmark::ConsoleReporter {
    std::map<std::string, double> ns;  // "<engine>/<query>/<blocks>" → median ns
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") {
                // The function name is the ID given at registration, such as "ours/ray_down/50",
                // without the suffix for repetitions; the summary looks it up in that form.
                std::string name = r.run_name.function_name;
                ns[name] = r.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int cities[] = {50, 100};
    const std::pair<const char*, QueryFn> queries[] = {
        {"ray_closest", RayClosest}, {"ray_down", RayDown},         {"ray_all", RayAll},    {"overlap_sphere_5", Overlap<5>},
        {"overlap_sphere_50", Overlap<50>}, {"sphere_cast", SphereCast}, {"step", Step}, {"step_awake", StepAwake}};
    for (int n : cities) {
        // Scenes are built here, outside timing. The steps move bodies in the shared scene, so
        // they come last in queries and the lookups before them see the city as it was built.
        gScenes[n] = std::make_unique<Scene>(n);
        std::fprintf(stderr, "city %d: %zu static boxes, %zu bodies\n", n, gScenes[n]->city.statics.size(),
                     gScenes[n]->city.spheres.size() + gScenes[n]->city.cars.size());
        for (const auto& [name, fn] : queries)
            for (int engine = 0; engine < 2; ++engine) {
                const std::string id = std::string(engine ? "bullet/" : "ours/") + name + "/" + std::to_string(n);
                // The values after Run are passed on to it after the state. Five repetitions give
                // the median that Medians collects.
                benchmark::RegisterBenchmark(id.c_str(), Run, n, fn, engine == 1)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true)
                    ->Unit(benchmark::kNanosecond)
                    ->MinTime(0.1);
            }
    }
    // Our own cost of noticing moved colliders: the frame's sync of what moved (in the step
    // rows above), and the full pass that code can ask for (no Bullet counterpart).
    for (int n : cities) {
        // The lambda copies n, since it runs after this loop has ended. No object is moved between
        // iterations, so the time is that of a pass with nothing newly moved.
        benchmark::RegisterBenchmark(("ours_only/sync_moved/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& st) {
                                         Scene& s = *gScenes.at(n);
                                         for (auto _ : st) s.ours.physics->SyncMoved();
                                     })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ours_only/sync_transforms/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& st) {
                                         Scene& s = *gScenes.at(n);
                                         for (auto _ : st) s.ours.physics->SyncTransforms();
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    Medians reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("\n");
    for (int n : cities)
        for (const auto& [name, fn] : queries) {
            const std::string suffix = std::string(name) + "/" + std::to_string(n);
            auto o = reporter.ns.find("ours/" + suffix), b = reporter.ns.find("bullet/" + suffix);
            // A benchmark filter on the command line can leave out either side, and without both
            // there is no ratio.
            if (o == reporter.ns.end() || b == reporter.ns.end()) continue;
            // A ratio below 1 means ours is faster: 50 ns against 100 ns prints 0.500.
            std::printf("query=%s city=%d ours_ns=%.1f bullet_ns=%.1f ratio=%.3f\n", name, n, o->second, b->second,
                        b->second > 0 ? o->second / b->second : 0.0);
        }
    // Frees both engines' worlds while main is still running, rather than during static
    // destruction.
    gScenes.clear();
    ShapeCheck();
    benchmark::Shutdown();
    return 0;
}
