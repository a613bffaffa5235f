/*
 * Checks object lifetime, activation, lookups and transforms against a live engine. Destruction
 * and the start handlers take effect as the engine steps, so many tests change the world, look at
 * it, step once and look again. The transform tests compare poses with a small tolerance where the
 * maths rounds, and byte for byte where callers rely on identical results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace {

// Writes its enable and disable calls into a list owned by the test. Until log is set it stays
// silent, so the enable caused by AddComponent is not recorded.
struct Tracker : oc::Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnEnable() override {
        if (log) log->push_back(id + ":enable");
    }
    void OnDisable() override {
        if (log) log->push_back(id + ":disable");
    }
};

struct Marker : oc::Component {};

struct ObjectTest : ::testing::Test {
    oc::Engine engine;
    // Declared after engine because it is initialised from it, and members are initialised in
    // order of declaration.
    oc::World& world = engine.world();
};

TEST_F(ObjectTest, RefsReadNullOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    oc::Object* o = world.CreateObject("o");
    auto* m = o->AddComponent<Marker>();
    oc::Ref<oc::Object> ro(o);
    oc::Ref<Marker> rm(m);
    oc::Ref<oc::Component> base(rm);  // converts to a base reference
    world.Destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    EXPECT_TRUE(o->isDestroying());
    engine.Step(0.01);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rm);
    EXPECT_FALSE(base);
    EXPECT_EQ(ro.get(), nullptr);

    // A new object reusing the slot does not revive the old reference.
    oc::Object* again = world.CreateObject("again");
    EXPECT_FALSE(ro);
    EXPECT_NE(ro.get(), again);

    oc::Object* now = world.CreateObject("now");
    oc::Ref<oc::Object> rn(now);
    world.DestroyImmediate(now);
    EXPECT_FALSE(rn);

    oc::Object* later = world.CreateObject("later");
    oc::Ref<oc::Object> rl(later);
    // Four steps of 0.1 s reach 0.4 s and the object is still there. The fifth reaches the delay
    // of 0.5 s.
    world.Destroy(later, 0.5);
    for (int i = 0; i < 4; ++i) engine.Step(0.1);
    EXPECT_TRUE(rl);
    engine.Step(0.1);
    EXPECT_FALSE(rl);
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsChildren) {
    oc::Object* p = world.CreateObject("p");
    oc::Object* c = world.CreateObject("c", &p->transform());
    oc::Ref<oc::Object> rc(c);
    world.Destroy(p);
    engine.Step(0.01);
    EXPECT_FALSE(rc);
    // Counts parent and child alike, so nothing of the tree is left behind.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsTheParentsAndDrivesEnableAndDisable) {
    std::vector<std::string> log;
    oc::Object* root = world.CreateObject("root");
    oc::Object* child = world.CreateObject("child", &root->transform());
    auto* t = child->AddComponent<Tracker>();
    t->log = &log;
    t->id = "c";
    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(t->isActiveAndEnabled());
    child->SetActive(false);
    root->SetActive(true);  // child still off by its own flag
    child->SetActive(true);
    t->SetEnabled(false);
    t->SetEnabled(true);
    // The first pair comes from root going off and child coming back on, the second from
    // SetEnabled. In between, switching child off under an inactive root, and root on while child
    // is off, change nothing in the hierarchy and so add no entries.
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:enable", "c:disable", "c:enable"}));

    // Re-parenting under an inactive object deactivates.
    oc::Object* off = world.CreateObject("off");
    off->SetActive(false);
    child->transform().SetParent(&off->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log.back(), "c:disable");
}

TEST_F(ObjectTest, ComponentsOfAnInactiveObjectAreCreatedOnFirstActivation) {
    struct Created : oc::Component {
        int created = 0, started = 0;
        void OnCreate() override { ++created; }
        void OnStart() override { ++started; }
    };
    oc::Object* o = world.CreateObject("o");
    o->SetActive(false);
    auto* c = o->AddComponent<Created>();
    // A whole frame passes while the object is inactive, and OnCreate must still not have run.
    engine.Step(0.01);
    EXPECT_EQ(c->created, 0);
    o->SetActive(true);
    // Activation runs OnCreate at once, while OnStart waits for the next step.
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->started, 0);
    engine.Step(0.01);
    // Switching off and on again must repeat neither handler.
    o->SetActive(false);
    o->SetActive(true);
    engine.Step(0.01);
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->started, 1);
}

TEST_F(ObjectTest, LookupsOnTheObjectInChildrenAndInParents) {
    oc::Object* root = world.CreateObject("root");
    oc::Object* a = world.CreateObject("a", &root->transform());
    oc::Object* b = world.CreateObject("b", &a->transform());
    auto* mb = b->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
    // The search upwards begins with the object itself.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
    auto* ma = a->AddComponent<Marker>();
    // Asking for the base class finds derived components too, and the one on b wins over the one
    // on a because it is nearer.
    EXPECT_EQ(b->GetComponentInParent<oc::Component>(), mb);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma) << "depth first, nearest first";
    a->SetActive(false);
    // With a inactive, b below it is inactive as well, so both markers are hidden unless inactive
    // ones are asked for.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 0u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("a/x"), nullptr);
    EXPECT_EQ(world.Find("root"), root);
}

TEST_F(ObjectTest, AKeptSearchStaysRightUntilComponentsAreAdded) {
    oc::Object* a = world.CreateObject("a");
    auto* ma = a->AddComponent<Marker>();
    // A caller can keep a search result while this counter stays the same and filter it with
    // Findable. Deactivating or destroying components does not raise the counter, so the filter
    // has to catch those cases.
    const auto added = world.componentsAdded();
    // Templates' components are never found, so they do not count.
    oc::Object* proto = world.CreatePrototype("proto");
    proto->AddComponent<Marker>();
    EXPECT_EQ(world.componentsAdded(), added);
    // What a search finds between additions: the kept ones that are still findable.
    EXPECT_TRUE(oc::World::Findable(*ma));
    a->SetActive(false);
    EXPECT_FALSE(oc::World::Findable(*ma));
    EXPECT_TRUE(oc::World::Findable(*ma, true));
    a->SetActive(true);
    world.Destroy(ma);
    // The component may still be read here because no step has run since Destroy, which removes it
    // only at the end of the frame.
    EXPECT_FALSE(oc::World::Findable(*ma, true)) << "a component waiting for destruction";
    EXPECT_TRUE(world.FindObjectsOfType<Marker>(true).empty());
    EXPECT_EQ(world.componentsAdded(), added);
    world.CreateObject("b")->AddComponent<Marker>();
    EXPECT_GT(world.componentsAdded(), added);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(ObjectTest, SiblingOrderAndCycleRefusal) {
    oc::Object* p = world.CreateObject("p");
    oc::Object* a = world.CreateObject("a", &p->transform());
    oc::Object* b = world.CreateObject("b", &p->transform());
    oc::Object* c = world.CreateObject("c", &p->transform());
    // The order becomes c, a, b, which puts a at index 1. Moving b to 0 then gives b, c, a.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    // The parent would become a child of its own child. The call is refused with a log line and p
    // stays a root.
    p->transform().SetParent(&a->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_TRUE(engine.log().Contains("cannot become a child of its own descendant"));
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    oc::Engine engine;
    oc::World& world = engine.world();
    oc::Object* p = world.CreateObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    oc::Object* c = world.CreateObject("c");
    c->transform().SetPosition({10, 0, 5});

    // True keeps the world pose, so the local one is worked out anew: the offset of 5 turns into
    // local -X and is halved by the scale of 2.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::distance(c->transform().position(), oc::Vec3(10, 0, 5)), 0, 1e-4);
    // +90 yaw turns +Z toward +X, so the child (5 m ahead on world +Z) is at local -X / 2.
    EXPECT_NEAR(glm::distance(c->transform().localPosition(), oc::Vec3(-2.5f, 0, 0)), 0, 1e-4);

    // False keeps the local pose, so the local (-2.5, 0, 0) now reads as the world position.
    // Attaching it again the same way brings back (10, 0, 5).
    c->transform().SetParent(nullptr, false);
    EXPECT_NEAR(glm::distance(c->transform().position(), oc::Vec3(-2.5f, 0, 0)), 0, 1e-4);

    c->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(glm::distance(c->transform().position(), oc::Vec3(10, 0, 5)), 0, 1e-4);
    const auto v = c->transform().version();
    p->transform().SetPosition({0, 0, 0});
    EXPECT_GT(c->transform().version(), v) << "a parent's move changes the child's world pose";
}

TEST(TransformTest, DescendantsFollowEveryAncestorsMoveAndWatchedOnesReportIt) {
    // A move marks only the moved transform; descendants must still read their new world pose
    // (to the bit, as a chain never read before computes it) and watched ones must report.
    oc::Engine engine;
    oc::World& world = engine.world();
    // Returns four objects, top first, each the parent of the next.
    auto chain = [&](const char* name, oc::Object* top) {
        std::vector<oc::Object*> v{top};
        for (int i = 0; i < 3; ++i) v.push_back(world.CreateObject(name, &v.back()->transform()));
        return v;
    };
    const std::vector<oc::Object*> g = chain("g", world.CreateObject("g"));
    oc::Object* other = world.CreateObject("other");
    oc::Object* watched = world.CreateObject("watched");
    watched->transform().Watch();
    // Hung under g[2], so each of the movers 0, 1 and 2 is an ancestor of it.
    watched->transform().SetParent(&g[2]->transform(), false);
    const oc::Vec3 steps[] = {{1, 0, 0}, {0.25f, 2, -3}, {7.5f, -1, 0.125f}};
    for (int i = 1; i < 4; ++i) {
        g[static_cast<std::size_t>(i)]->transform().SetLocalPosition(steps[(i - 1) % 3]);
        g[static_cast<std::size_t>(i)]->transform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 5});
    }
    std::vector<oc::Ref<oc::Object>> moved;
    auto movedNames = [&] {
        moved.clear();
        // Taking the list also empties it, so each call reports only what moved since the one
        // before.
        world.TakeMoved(moved);
        std::string names;
        for (auto& r : moved) names += r->name() + " ";
        return names;
    };
    // Drops the moves made during setup, so the loop starts from an empty list.
    movedNames();
    // Which ancestor moves: the root, the middle one, then the child's own parent.
    for (std::size_t mover : {0u, 1u, 2u, 0u}) {
        oc::Transform& leaf = g[3]->transform();
        // Reading the pose first gives the leaf something to cache, so a stale value would show
        // after the ancestor moves.
        const oc::Vec3 before = leaf.position();
        const auto version = leaf.version();
        // Position and rotation both change, yet the watched object must be reported once.
        g[mover]->transform().SetPosition(g[mover]->transform().position() + oc::Vec3(3, 0.5f, -2));
        g[mover]->transform().Rotate({0, 15, 0});
        EXPECT_GT(leaf.version(), version) << mover;
        // The pose worked out from the local poses alone, as nothing was cached.
        oc::Mat4 wm(1.0f);
        for (oc::Object* o : g) {
            const oc::Transform& t = o->transform();
            // Goes from root to leaf with translation, rotation and scale in that order.
            // Floating-point products depend on grouping, so another order could differ in the
            // last bits and fail the comparison below.
            wm = wm * (glm::translate(oc::Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(oc::Mat4(1.0f), t.localScale()));
        }
        const oc::Vec3 got = leaf.position(), want(wm[3]);
        EXPECT_NE(before, got) << mover;
        // Compares bytes and not values, so there is no tolerance and even 0 and -0 count as
        // different.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << mover;
        const oc::Mat4 gm = leaf.localToWorldMatrix();
        EXPECT_EQ(std::memcmp(&gm, &wm, sizeof gm), 0) << mover;
        EXPECT_EQ(movedNames(), "watched ") << "an ancestor's move, once, and nothing unwatched";
    }
    other->transform().SetPosition({1, 1, 1});
    EXPECT_EQ(movedNames(), "");
    // Moved under another root, the watched one reports that root's moves.
    g[2]->transform().SetParent(&other->transform());
    // Changing the parent of an ancestor counts as a move in itself, before the new root has moved
    // at all.
    EXPECT_EQ(movedNames(), "watched ");
    other->transform().SetPosition({2, 1, 1});
    EXPECT_EQ(movedNames(), "watched ");
    g[0]->transform().SetPosition({0, 0, 0});
    // g[0] is no longer above the watched object, so its move is not reported.
    EXPECT_EQ(movedNames(), "");
}

TEST(TransformTest, EulerAnglesFollowTheYawPitchRollConvention) {
    struct Case {
        oc::Vec3 euler, forward;
    };
    // Forward is +Z before any rotation, which is why a yaw of 180 ends on -Z. Positive pitch tips
    // it down.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw right
        {{0, -90, 0}, {-1, 0, 0}},  // yaw left
        {{90, 0, 0}, {0, -1, 0}},   // pitch down
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        const oc::Vec3 f = oc::EulerToQuat(c.euler) * oc::kForward;
        EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-5) << c.euler.x << "," << c.euler.y;
    }
    const oc::Vec3 e = oc::QuatToEuler(oc::EulerToQuat({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // Yaw comes back in the range from 0 up to 360: -30 reads as 330, and the 200 above stays 200.
    EXPECT_NEAR(oc::QuatToEuler(oc::EulerToQuat({0, -30, 0})).y, 330, 1e-3);
    EXPECT_NEAR(glm::distance(oc::LookRotation({1, 0, 0}) * oc::kForward, oc::Vec3(1, 0, 0)), 0, 1e-5);
}

TEST(TransformTest, WorkedOutRotationsMatchWhatSettingThemLeavesToTheBit) {
    // Callers that work a rotation out before writing it rely on the very same bits.
    oc::Engine engine;
    oc::World& world = engine.world();
    oc::Object* parent = world.CreateObject("parent");
    parent->transform().SetEulerAngles({10, 33, -7});
    oc::Object* child = world.CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    oc::Object* alone = world.CreateObject("alone");
    alone->transform().SetPosition({-4, 1, 9});
    const oc::Vec3 targets[] = {{5, 0, 5}, {-3, 7, 2}, {1.5f, 2, 3.25f}, {1, 2, 3}, {0, -50, 0.001f}};
    // The child has a rotated parent, so its world rotation passes through the parent's. The other
    // object has none and covers the plain case.
    for (oc::Object* o : {child, alone})
        for (const oc::Vec3& target : targets) {
            oc::Transform& t = o->transform();
            // Worked out before LookAt, while the transform still has its old rotation, and
            // without changing it.
            const oc::Quat expected = t.RotationLookingAt(target);
            t.LookAt(target);
            const oc::Quat got = t.rotation();
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << o->name() << " " << target.x;
        }
    // The yaw alone, on both sides of the straight-up branch.
    for (const oc::Vec3 e : {oc::Vec3{20, 200, 10}, oc::Vec3{90, 45, 0}, oc::Vec3{-90, 300, 30}, oc::Vec3{0, 359.99f, 0}}) {
        const oc::Quat q = oc::EulerToQuat(e);
        const float yaw = oc::QuatToYaw(q), full = oc::QuatToEuler(q).y;
        EXPECT_EQ(std::memcmp(&yaw, &full, sizeof yaw), 0) << e.x << "," << e.y;
    }
}

}  // namespace
