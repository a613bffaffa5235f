/*
 * Exercises the physics through an engine without a scene: trigger and collision messages, ray,
 * sphere and box queries, and the motion, sleep and bookkeeping of rigid bodies. The fixture
 * places boxes and balls and steps the engine by 0.02 s, while a logging component records
 * messages as strings that the tests compare in order. Queries see an object once transforms are
 * synced, which the fixture's helpers do on creation. Objects moved later need a step or another
 * sync first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace oc;

namespace {

// Entries read as a verb and the other object's name, so one list shows kind, partner and order
// together. For collisions only the start is recorded.
struct ContactLog : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.object().name()); }
    void OnTriggerStay(Collider& c) override { events.push_back("stay " + c.object().name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.object().name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("collide " + c.gameObject()->name());
        // Stored as a copy so that a test can read the contact data after the step that reported
        // it.
        collisions.push_back(c);
    }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    // Initialised from the engine, which must therefore be declared before it.
    Physics& physics = *engine.system<Physics>();

    Object* Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, bool trigger = false) {
        Object* o = engine.world().CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // Lets queries find the box at once, without a step that would also move bodies and send
        // messages.
        physics.SyncTransforms();
        return o;
    }
    // With body false the ball is a static collider that queries still find. With a body it is
    // subject to gravity unless the test turns that off.
    Object* Ball(const std::string& name, Vec3 pos, float r, bool body = true) {
        Object* o = engine.world().CreateObject(name);
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->radius = r;
        if (body) o->AddComponent<Rigidbody>();
        physics.SyncTransforms();
        return o;
    }
    // The event counts in the tests rely on one physics step per call; 50 calls make one simulated
    // second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02);
    }
};

TEST_F(PhysicsFixture, TriggerEnterStayExitAndDeactivation) {
    Object* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Object* ball = Ball("Ball", {10, 0, 0}, 0.5f);
    // Keeps the ball where the test puts it, so that contacts change only when the test moves it.
    ball->GetComponent<Rigidbody>()->useGravity() = false;
    auto* ballLog = ball->AddComponent<ContactLog>();

    Steps(1);
    EXPECT_TRUE(zoneLog->events.empty());
    ball->transform().SetPosition({0, 0, 0});
    // The first step reports the enter and the second the stay; an enter is not followed by a stay
    // in the same step.
    Steps(2);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Ball", "stay Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter Zone", "stay Zone"}));

    ball->transform().SetPosition({10, 0, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->events.back(), "exit Ball");
    // Two steps passed outside but there are three entries in all: the exit comes once and then
    // nothing more.
    EXPECT_EQ(zoneLog->events.size(), 3u);

    // Deactivating inside the zone ends the contact without an exit; coming back enters anew.
    ball->transform().SetPosition({0, 0, 0});
    Steps(1);
    zoneLog->events.clear();
    ball->SetActive(false);
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Ball"}));

    // Two static colliders report nothing: one side needs a body.
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    // The wall overlaps the zone as well, yet the step adds nothing but the ball's stay.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Ball", "stay Ball"}));
}

// A solid body looks for triggers among the triggers alone: that list follows a collider that
// becomes a trigger, moves across cells, grows too large for the grid, or meets a new cell size.
TEST_F(PhysicsFixture, SolidBodiesFindTriggersThatChangedKindMovedOrGrew) {
    Object* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->isKinematic() = true;  // stays inside what it overlaps
    auto* log = ball->AddComponent<ContactLog>();
    Object* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    // Both are solid at this point, and the log stays empty although they overlap.
    Steps(1);
    EXPECT_TRUE(log->events.empty());
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    physics.SyncTransforms();
    Steps(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Zone"}));
    zone->transform().SetPosition({0, 0, 100});
    Steps(1);
    // The zone left first, which gave the exit. Now the ball follows it: z 101 lies within the
    // zone's 98 to 102, so the same pair must be found again in cells far from the old ones.
    ball->transform().SetPosition({1, 0, 101});
    Steps(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone"}));

    log->events.clear();
    // The cell size changes while the ball is still in contact with the zone, so the next step
    // must still report the exit.
    physics.SetCellSize(4);
    ball->transform().SetPosition({0, 0, -150});
    Steps(1);
    zone->transform().SetPosition({1, 0, -151});
    Steps(1);
    Box("Sea", {0, 0, 0}, {600, 4, 600}, 0, true);  // more cells than the grid lists
    Steps(1);
    zone->transform().SetPosition({0, 0, 100});
    Steps(1);
    // One step can give several entries. The step that adds the sea logs its enter before the
    // zone's stay, and the last step logs the sea's stay before the zone's exit. The strict
    // comparison pins that order too.
    EXPECT_EQ(log->events, (std::vector<std::string>{"exit Zone", "enter Zone", "enter Sea", "stay Zone", "stay Sea",
                                                     "exit Zone"}));
}

TEST_F(PhysicsFixture, TriggerOnChildColliderReachesBodyObject) {
    Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    Object* car = engine.world().CreateObject("Car");
    car->AddComponent<Rigidbody>()->isKinematic() = true;
    auto* carLog = car->AddComponent<ContactLog>();
    // The part has a collider but no body of its own, so its collider belongs to the body on the
    // parent.
    Object* part = engine.world().CreateObject("Part", &car->transform());
    part->AddComponent<BoxCollider>();
    auto* partLog = part->AddComponent<ContactLog>();
    Steps(1);
    // The message goes both to the object with the collider and to the one with the body, once
    // each.
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter Zone"}));
    EXPECT_EQ(partLog->events, (std::vector<std::string>{"enter Zone"}));
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST_F(PhysicsFixture, RaycastOrderLayersAndTriggers) {
    const int obstacle = 8;
    // The name has to be registered before GetMask can look it up in the table below.
    engine.layers().SetLayerName(obstacle, "Obstacle");
    Box("Near", {0, 0, 5}, {1, 1, 1}, 0);
    Box("Trigger", {0, 0, 10}, {1, 1, 1}, 0, true);
    Box("Far", {0, 0, 20}, {1, 1, 1}, obstacle);
    Box("Ignored", {0, 0, 30}, {1, 1, 1}, 2);

    struct Case {
        const char* what;
        std::uint32_t mask;
        QueryTriggerInteraction q;
        std::vector<std::string> all;
    };
    // The box on layer 2 is absent under the default mask and appears only when every layer is
    // asked for. UseGlobal includes triggers here because the global switch is still on.
    const Case cases[] = {
        {"default", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, {"Near", "Trigger", "Far"}},
        {"ignore triggers", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, {"Near", "Far"}},
        {"obstacle only", engine.layers().GetMask({"Obstacle"}), QueryTriggerInteraction::Collide, {"Far"}},
        {"everything", Physics::kAllLayers, QueryTriggerInteraction::Collide, {"Near", "Trigger", "Far", "Ignored"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const RaycastHit& h : physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100, c.mask, c.q))
            names.push_back(h.collider->object().name());
        // The names are compared in order, so this also checks that hits come back nearest first.
        EXPECT_EQ(names, c.all) << c.what;
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.q)) << c.what;
        // The single cast must agree with the first entry of the full list under the same filter.
        EXPECT_EQ(hit.collider->object().name(), c.all.front()) << c.what;
        // From between Near and Trigger, the nearest casts find the first the filter takes beyond.
        const std::string beyond = *std::find_if(c.all.begin(), c.all.end(), [](const std::string& n) { return n != "Near"; });
        // The start at z 7 is past the back of "Near" at 5.5. Each case has to list at least one
        // name besides "Near", or the search above would dereference the end of the list.
        ASSERT_TRUE(physics.Raycast({0, 0, 7}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.q)) << c.what;
        EXPECT_EQ(hit.collider->object().name(), beyond) << c.what;
        ASSERT_TRUE(physics.SphereCast({0, 0, 7}, 0.25f, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.q)) << c.what;
        EXPECT_EQ(hit.collider->object().name(), beyond) << c.what;
    }
    RaycastHit hit;
    // The direction has length 2 but the distance is still in world units: the box at z 5 is half
    // a metre deep towards the origin, which gives 4.5 and not 2.25.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));   // too short
    EXPECT_FALSE(physics.Raycast({0, 0, 5}, {0, 1, 0}, 100.0f));  // starts inside "Near"
    physics.queriesHitTriggers = false;
    // The call uses the default filter, which now follows the global switch: "Near" and "Far"
    // remain, without the trigger and without layer 2.
    EXPECT_EQ(physics.RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
}

TEST_F(PhysicsFixture, ShapesAreHitExactly) {
    Object* cap = engine.world().CreateObject("Capsule");
    cap->transform().SetPosition({0, 1, 10});
    cap->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, along Y
    Object* rotated = Box("Rotated", {10, 0, 0}, {2, 2, 2});
    rotated->transform().SetEulerAngles({0, 45, 0});
    physics.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1.9f, 0}, {0, 0, 1}, hit));  // near the top cap
    EXPECT_EQ(hit.collider->object().name(), "Capsule");
    // The upper cap is centred at y 1.5, so a ray at 1.9 passes 0.4 above that centre. The surface
    // there is √(0.25 − 0.16) = 0.3 deep, so the hit is near 9.7; a plain cylinder would give 9.5.
    EXPECT_GT(hit.distance, 9.5f);
    // The capsule ends at y 2, so this ray passes 0.1 above it, through the corner region of its
    // bounds.
    EXPECT_FALSE(physics.Raycast({0, 2.1f, 0}, {0, 0, 1}, 100.0f));
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3f);  // the corner points at us
}

TEST_F(PhysicsFixture, SphereCastAndBoxCastAll) {
    Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000});
    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast({3, 10, 3}, 0.22f, {0, -1, 0}, hit));
    // The distance is how far the centre travels, so the radius is subtracted, while the hit point
    // lies on the ground itself.
    EXPECT_NEAR(hit.distance, 10 - 0.22f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // Touching at the start hits at distance 0.
    ASSERT_TRUE(physics.SphereCast({3, 0.1f, 3}, 0.22f, {0, -1, 0}, hit));
    // The centre starts 0.1 above the ground with a radius of 0.22, so the two overlap already.
    // The zero is compared exactly.
    EXPECT_EQ(hit.distance, 0);

    Box("A", {0, 1, 10}, {1, 1, 1});
    // The ball is off to the side but reaches in to x 0.3, inside the cast box's half width of
    // 0.5.
    Object* s = Ball("B", {0.8f, 1, 5}, 0.5f, false);
    (void)s;
    Box("C", {0, 1, 20}, {1, 1, 1});
    Box("Aside", {5, 1, 10}, {1, 1, 1});
    std::vector<std::string> names;
    // The cast takes half extents, unlike a collider's size. The box reaches down to y -0.1, into
    // the ground, and its front face travels from z 0.5 to 15.5, short of "C" at 19.5.
    for (const RaycastHit& h : physics.BoxCastAll({0, 0.4f, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 15))
        names.push_back(h.collider->object().name());
    // The ground is touched from the start, then nearest first; "C" is out of reach.
    EXPECT_EQ(names, (std::vector<std::string>{"Ground", "B", "A"}));
}

TEST_F(PhysicsFixture, OverlapFillsAtMostTheBuffer) {
    // Eight columns by five rows, 1 m apart. Boxes half a metre wide leave gaps of the same width,
    // which the box overlaps below depend on.
    for (int i = 0; i < 40; ++i) Box(std::string("B").append(std::to_string(i)), {float(i % 8), 0, float(i / 8)}, {0.5f, 0.5f, 0.5f});
    Box("Trig", {3, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, true);
    std::array<Collider*, 30> buf{};
    // Forty solid boxes are in reach, but the result is the number written, not the number found.
    // Which thirty are kept is not checked.
    EXPECT_EQ(physics.OverlapSphere({3.5f, 0, 2}, 20, buf, Physics::kAllLayers, QueryTriggerInteraction::Ignore), 30);
    for (Collider* c : buf) {
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isTrigger);
    }
    std::array<Collider*, 64> big{};
    EXPECT_EQ(physics.OverlapSphere({3.5f, 0, 2}, 20, big, Physics::kAllLayers, QueryTriggerInteraction::Ignore), 40);
    // With the default arguments the trigger counts as well: 40 + 1.
    EXPECT_EQ(physics.OverlapSphere({3.5f, 0, 2}, 20, big), 41);
    EXPECT_EQ(physics.OverlapBox({0, 0, 0}, {0.3f, 0.3f, 0.3f}, big), 1);
    // The query covers 0.3 to 0.7 on both axes, while the boxes end at 0.25 and start again at
    // 0.75.
    EXPECT_EQ(physics.OverlapBox({0.5f, 0, 0.5f}, {0.2f, 0.2f, 0.2f}, big), 0);  // between four boxes
    // Turned by 45°, its faces lie 0.4 from the centre along the diagonals. The nearest box
    // corners are at 0.25 × √2 ≈ 0.354, so all four are touched.
    EXPECT_EQ(physics.OverlapBox({0.5f, 0, 0.5f}, {0.4f, 0.4f, 0.4f}, big, EulerToQuat({0, 45, 0})), 4);
    // A box does lie at the origin, but an empty buffer has room for nothing and the count is 0.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, std::span<Collider*>{}), 0);
}

TEST_F(PhysicsFixture, MovedAndDisabledCollidersLeaveTheGrid) {
    Object* o = Box("Mover", {0, 0, 10}, {1, 1, 1});
    o->transform().SetPosition({500, 0, 500});
    // No step runs in this test, so the sync is what carries the new position into the grid.
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f));
    EXPECT_TRUE(physics.Raycast({500, 10, 500}, {0, -1, 0}, 100.0f));
    o->GetComponent<BoxCollider>()->SetEnabled(false);
    // Disabling takes effect at once: the same ray that hit just before misses without another
    // sync.
    EXPECT_FALSE(physics.Raycast({500, 10, 500}, {0, -1, 0}, 100.0f));
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(PhysicsFixture, ExplosionPushDirectionAndFalloff) {
    // Every call uses a new body and reads its velocity before any step, so gravity, drag and
    // earlier pushes do not enter into the result. The velocity is copied out before the object is
    // destroyed.
    auto push = [&](Vec3 at, float radius, float up) {
        Object* o = Ball("Body", {0, 0, 0}, 0.5f);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->AddExplosionForce(10, at, radius, up, ForceMode::VelocityChange);
        const Vec3 v = rb->velocity();
        engine.world().DestroyImmediate(o);
        return v;
    };
    Vec3 v = push({-2, 0, 0}, 10, 0);
    EXPECT_NEAR(v.x, 8, 1e-4f);  // 10 × (1 − 2/10), straight away from the centre
    EXPECT_NEAR(v.y, 0, 1e-4f);
    v = push({-2, 0, 0}, 10, 2);  // the centre seen 2 m lower: tilted up 45°
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    EXPECT_GT(v.y, 0);
    // A negative lift raises the apparent centre above the body, so the push points downwards.
    v = push({-2, 0, 0}, 10, -1);
    EXPECT_LT(v.y, 0);
    EXPECT_EQ(push({-20, 0, 0}, 10, 0), Vec3(0));  // out of reach
    EXPECT_NEAR(push({-20, 0, 0}, 0, 0).x, 10, 1e-4f);  // radius 0: no fall-off

    Object* o = Ball("Spin", {0, 5, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody>();
    // The turn rate is in degrees per second: 90 over 50 steps of 0.02 s gives a quarter turn.
    rb->AddTorque({0, 90, 0}, ForceMode::VelocityChange);
    rb->useGravity() = false;
    Steps(50);  // one second
    EXPECT_NEAR(o->transform().eulerAngles().y, 90, 3.0f);  // angular drag takes a little off
}

TEST_F(PhysicsFixture, FastBodyStopsAtThinWallAndReportsCollision) {
    Object* wall = Box("Wall", {0, 0, 10}, {10, 10, 0.5f});
    auto* wallLog = wall->AddComponent<ContactLog>();
    Object* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity() = false;
    // At 60 m/s the ball covers 1.2 m per step, more than twice the wall's thickness, so testing
    // end positions alone would not place it at the near face.
    rb->velocity() = {0, 0, 60};
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(30);
    // The near face is at 9.75, so the centre should stop at about 9.25. The 0.49 in place of the
    // radius leaves a centimetre of slack.
    EXPECT_LT(ball->transform().position().z, 10 - 0.25f - 0.49f);
    EXPECT_GT(ball->transform().position().z, 9.0f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
    // The ball arrives in the eighth step and the other 22 pass with it at rest by the wall, yet
    // the contact is reported once.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"collide Wall"}));
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"collide Ball"}));
    const Collision& c = ballLog->collisions[0];
    // This is the speed before the impact, although the body itself has been stopped since.
    EXPECT_NEAR(c.relativeVelocity.z, 60, 1e-3f);
    ASSERT_EQ(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.z, 9.75f, 0.05f);
    // The normal seen by the ball points from the wall back towards it.
    EXPECT_NEAR(c.GetContact(0).normal.z, -1, 1e-3f);
}

TEST_F(PhysicsFixture, GravityBodiesRestOnGroundAndOnEachOther) {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    Object* a = Ball("A", {0, 3, 0}, 0.5f);
    Object* b = Ball("B", {0, 5, 0}, 0.5f);
    Object* k = Ball("K", {10, 3, 0}, 0.5f);
    k->GetComponent<Rigidbody>()->isKinematic() = true;
    // Four seconds, enough for both to land. A settles with its centre one radius above the
    // ground, and B a full diameter higher.
    Steps(200);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b->transform().position().y, 1.5f, 0.05f);
    // Compared exactly: a kinematic body must not be moved by gravity at all.
    EXPECT_EQ(k->transform().position().y, 3.0f);
    // A no longer falls by itself but still has B on top of it, and must neither sink nor drift
    // away.
    a->GetComponent<Rigidbody>()->useGravity() = false;
    Steps(5);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, RestingBodiesSleepAndWakeOnPushesAndNewTriggers) {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    Object* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();
    // The ball drops 0.1 m and has 1.2 s to settle and fall asleep. A second ground entry in the
    // log would mean that the contact was lost on the way.
    Steps(60);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(log->events, (std::vector<std::string>{"collide Ground"}));  // contact kept while asleep

    // The zone appears around a sleeping ball that does not move, so the new trigger has to find
    // it.
    Object* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    Steps(1);
    EXPECT_EQ(log->events.back(), "enter Zone");
    // Removed again so that the next 60 steps bring the ball back to sleep with nothing but the
    // ground in contact.
    zone->SetActive(false);

    Steps(60);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddExplosionForce(5, {-1, 0, 0}, 10, 0, ForceMode::VelocityChange);
    // The push wakes the body straight away, before any step has run.
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_GT(ball->transform().position().x, 0.1f);

    // Taking the ground away lets a sleeper fall.
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    // Nothing touches the ball directly here; the loss of its support must be enough to wake it.
    engine.world().Find("Ground")->SetActive(false);
    Steps(10);
    EXPECT_LT(ball->transform().position().y, 0.3f);
}

}  // namespace

namespace {

// Turns one body off and another on when something enters it, between two steps of a frame.
struct Swapper : Component {
    Object* off = nullptr;
    Object* on = nullptr;
    void OnTriggerEnter(Collider&) override {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
        // Cleared after the first entry, so later ones change nothing and a test can switch the
        // objects back on.
        off = on = nullptr;
    }
};

// Counts exact matches, as parts that share a name or a body leave identical entries in one log.
int Count(const std::vector<std::string>& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

// The step keeps each body's colliders and each object's colliders by id: those lists must follow
// bodies leaving and coming back between steps, a body with more colliders than are kept inline,
// colliders leaving a body, and ids taken over by new colliders.
TEST_F(PhysicsFixture, BodiesAndCollidersFollowRemovalsAndReuse) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    Object* gate = Box("Gate", {-20, 1, 0}, {2, 2, 2}, 0, true);
    Box("Zone", {30, 1, 0}, {8, 2, 8}, 0, true);
    Object* car = engine.world().CreateObject("Car");
    car->transform().SetPosition({0, 1, 20});
    car->AddComponent<Rigidbody>()->isKinematic() = true;
    auto* carLog = car->AddComponent<ContactLog>();
    std::vector<Object*> parts;
    // Local x runs from -2.5 to 2.5, and a width of 0.8 leaves a gap of 0.2 between neighbours.
    // Each part has its own collider but shares the car's body.
    for (int i = 0; i < 6; ++i) {
        parts.push_back(engine.world().CreateObject("Part", &car->transform()));
        parts.back()->transform().SetLocalPosition({static_cast<float>(i) - 2.5f, 0, 0});
        parts.back()->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    }
    Object* a = Ball("A", {5, 0.5f, 0}, 0.5f);
    Object* b = Ball("B", {-20, 4, 0}, 0.5f);  // falls into the gate
    Object* c = Ball("C", {10, 3, 0}, 0.5f);
    // Inactive from the start, so it can only begin to fall once the gate switches it on.
    c->SetActive(false);
    auto* swap = gate->AddComponent<Swapper>();
    swap->off = a, swap->on = c;
    // Two seconds: B reaches the gate, which turns A off and C on in the middle of the run, and C
    // still has time to land.
    Steps(100);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_NEAR(c->transform().position().y, 0.5f, 0.02f);  // came in between steps, fell and rests
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);

    // Six colliders, then four: each reports its own contacts and its bounds follow the body.
    car->transform().SetPosition({30, 1, 0});
    Steps(1);
    // The car logs one enter per child collider, so a part missing from the body's list would show
    // as a lower count.
    EXPECT_EQ(Count(carLog->events, "enter Zone"), 6);
    parts[1]->SetActive(false);
    parts[4]->SetActive(false);
    car->transform().SetPosition({30, 1, 1});
    Steps(1);
    // The step before gave enters only, so these four stays all come from the parts left on, none
    // from the two just switched off.
    EXPECT_EQ(Count(carLog->events, "stay Zone"), 4);
    for (Object* part : parts) {
        if (!part->activeSelf()) continue;
        // The parts are offset along x alone, so each centre must have the car's z.
        EXPECT_NEAR(part->GetComponent<BoxCollider>()->bounds().center.z, 1.0f, 1e-5f);
    }

    // A new collider takes a freed id: moving the old owner leaves it, moving its own object moves it.
    Object* post = Box("Post", {-40, 1, 0}, {1, 1, 1});
    parts[1]->SetActive(true);  // back with a fresh id
    car->transform().SetPosition({30, 1, -1});
    post->transform().SetPosition({-40, 1, 5});
    Steps(1);
    // The car and the post moved in the same step to different places, so a collider still tied to
    // the old owner of its id would show the wrong z.
    EXPECT_NEAR(post->GetComponent<BoxCollider>()->bounds().center.z, 5.0f, 1e-5f);
    EXPECT_NEAR(parts[1]->GetComponent<BoxCollider>()->bounds().center.z, -1.0f, 1e-5f);
    // Six from the arrival and one for the part that came back. The four that never left must not
    // enter again, and parts[4] is still off.
    EXPECT_EQ(Count(carLog->events, "enter Zone"), 7);

    // A body pooled and reused: off and on again, it falls, rests and meets triggers as before.
    a->SetActive(true);
    a->transform().SetPosition({30, 3, 3});
    auto* aLog = a->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.02f);
    // The ball starts at y 3, clear of the zone's top at 2, and so passes into the zone before it
    // can reach the ground.
    EXPECT_EQ(aLog->events.front(), "enter Zone");
    EXPECT_NEAR(a->GetComponent<SphereCollider>()->bounds().center.y, 0.5f, 0.02f);
}

// A body's velocity, mass and the rest live in the physics while it is enabled and in the body
// otherwise: they follow it through the physics' growth, other bodies leaving, its own
// disabling (changed meanwhile) and a copy of its object.
TEST_F(PhysicsFixture, BodiesKeepTheirStateWhereverThePhysicsKeepsIt) {
    // Every body gets its own speed and mass, both i + 1, so values that end up with the wrong
    // body are noticed. The spacing of 10 m keeps the bodies from touching.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        Rigidbody* rb = Ball("Ball", {static_cast<float>(i) * 10, 5, 0}, 0.5f)->GetComponent<Rigidbody>();
        rb->useGravity() = false;
        rb->velocity() = {0, 0, static_cast<float>(i + 1)};
        rb->mass() = static_cast<float>(i + 1);
        bodies.push_back(rb);
    }
    bodies[0]->object().SetActive(false);  // the last takes its place
    bodies[7]->SetEnabled(false);
    // Written while the body is disabled, so the values must be kept and still apply once it is
    // enabled again.
    bodies[7]->velocity() = {0, 0, -5};
    bodies[7]->mass() = 100;
    Steps(1);
    for (int i = 0; i < 40; ++i) {
        const float expected = i == 7 ? -5.0f : static_cast<float>(i + 1);
        EXPECT_EQ(bodies[i]->velocity().z, expected) << i;
        EXPECT_EQ(bodies[i]->mass(), i == 7 ? 100.0f : static_cast<float>(i + 1)) << i;
        // Bodies 0 and 7 are off and stay put. The others move by velocity × 0.02, which is 0.8
        // for the last one.
        const float moved = i == 0 || i == 7 ? 0.0f : expected * 0.02f;
        EXPECT_NEAR(bodies[i]->transform().position().z, moved, 1e-5f) << i;
    }
    bodies[7]->SetEnabled(true);
    bodies[0]->object().SetActive(true);
    bodies[39]->velocity() = {0, 0, 10};  // moved into the first one's place
    Steps(1);
    // Back on, it uses the velocity set while it was off: -5 × 0.02 = -0.1.
    EXPECT_NEAR(bodies[7]->transform().position().z, -0.1f, 1e-5f);
    EXPECT_NEAR(bodies[0]->transform().position().z, 0.02f, 1e-5f);
    // The 0.8 from the first step plus 10 × 0.02 from this one.
    EXPECT_NEAR(bodies[39]->transform().position().z, 1.0f, 1e-5f);
    EXPECT_EQ(bodies[0]->velocity().z, 1.0f);

    // Index 12 carries 13 for both speed and mass, and the copy is read before any step runs.
    Object* copy = engine.world().Instantiate(bodies[12]->object());
    const Rigidbody* rb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 13));
    EXPECT_EQ(rb->mass(), 13.0f);
    EXPECT_FALSE(rb->useGravity());
}

// The frame sync makes the cells of the occupied extent ahead of time: bodies entering those
// cells, and bodies leaving the extent, are found as before, and rays still end at its edge.
TEST_F(PhysicsFixture, BodiesInCellsMadeAheadOrBeyondTheExtentAreFound) {
    // Two far corners stretch the occupied extent to about ±101 on x and z, with nothing in
    // between.
    Box("West", {-100, 0, -100}, {2, 2, 2});
    Box("East", {100, 0, 100}, {2, 2, 2});
    Steps(1);
    Object* ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->isKinematic() = true;
    Steps(1);
    // The first and third places lie inside that extent in areas that held nothing before; the
    // second is 300 m beyond it.
    for (Vec3 at : {Vec3(40, 0, -60), Vec3(400, 0, 0), Vec3(-60, 0, 40)}) {
        ball->transform().SetPosition(at);
        Steps(1);
        Collider* found[4];
        // Has to stop the test on failure, because found is not initialised and only entries below
        // the returned count may be read.
        ASSERT_EQ(physics.OverlapSphere(at, 1, found), 1);
        EXPECT_EQ(&found[0]->object(), ball);
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(at + Vec3(0, 50, 0), {0, -1, 0}, hit));
        EXPECT_EQ(&hit.collider->object(), ball);
        // The start is some 900 m from the nearest collider, so the ray must cross that empty
        // stretch and still report "West".
        EXPECT_TRUE(physics.Raycast(Vec3(-1000, 0, -100), {1, 0, 0}, hit));  // from far outside
        EXPECT_EQ(hit.collider->object().name(), "West");
    }
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, NonFiniteInputFindsNothingAndStopsBodies) {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each query below would hit the ground or overlap it with ordinary numbers, so a miss is due
    // to the bad value alone.
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast({nan, 5, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {nan, -1, 0}, hit));
    // A negative reach is finite, but it too must find nothing.
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, hit, -1));
    EXPECT_FALSE(physics.SphereCast({0, 5, 0}, nan, {0, -1, 0}, hit));
    EXPECT_TRUE(physics.BoxCastAll({inf, 5, 0}, {1, 1, 1}, {0, -1, 0}).empty());
    std::array<Collider*, 4> buf{};
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, nan, buf), 0);
    EXPECT_EQ(physics.OverlapBox({nan, 0, 0}, {1, 1, 1}, buf), 0);

    Object* ball = Ball("Ball", {0, 3, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->velocity() = {nan, 0, 0};
    Steps(1);
    // A NaN velocity added to the position would make that NaN as well, and it would stay so in
    // later steps.
    EXPECT_TRUE(std::isfinite(ball->transform().position().x));
    // Looks for this wording in the engine's log, so a change to the message must be made here
    // too.
    EXPECT_TRUE(engine.log().Contains("non-finite velocity"));
}

}  // namespace
