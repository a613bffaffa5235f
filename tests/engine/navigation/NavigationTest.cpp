#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenes/SceneManager.h"

using namespace oc;

namespace {

struct NavFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    Navigation& nav = Navigation::Of(engine);
    const int obstacleLayer = 8;

    void Box(Vec3 pos, Vec3 size, int layer = 0) {
        Object* o = engine.world().CreateObject("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
    }
    bool Build() {
        auto* s = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->obstacleLayers = 1u << obstacleLayer;
        s->tileSize = 64;
        return s->BuildNavMesh();
    }
};

TEST_F(NavFixture, PathGoesAroundABuilding) {
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 5, 0}, {20, 10, 2}, obstacleLayer);  // a wall 20 m wide across the way
    ASSERT_TRUE(Build());
    EXPECT_GT(nav.tileCount(), 1);

    NavMeshPath path;
    ASSERT_TRUE(nav.CalculatePath({0, 0, -8}, {0, 0, 8}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -8, 0.5f);
    EXPECT_NEAR(path.corners.back().z, 8, 0.5f);
    float widest = 0, length = 0;
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        widest = std::max(widest, std::abs(path.corners[i].x));
        if (i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    }
    EXPECT_GE(widest, 9.5f);  // it went round an end of the wall,
    EXPECT_GT(length, 20.0f);  // not the 16 m straight through

    // The roof is no island: nothing walkable within 2 m of it.
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 10.5f, 0}, hit, 2));
    ASSERT_TRUE(nav.SamplePosition({5, 3, 5}, hit, 5));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    EXPECT_NEAR(hit.position.x, 5, 0.3f);
    EXPECT_EQ(hit.mask, 1 << Navigation::GetAreaFromName("Walkable"));
    EXPECT_FALSE(nav.SamplePosition({5, 3, 5}, hit, 5, 0));  // no areas selected

    EXPECT_FALSE(nav.CalculatePath({0, 0, -8}, {500, 0, 500}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavFixture, NothingToBuildOnLeavesNoMesh) {
    EXPECT_FALSE(Build());
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 10));
    EXPECT_EQ(hit.position, Vec3(0));
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}, Navigation::kAllAreas, path));
}

}  // namespace

namespace {

// A scene with a surface gets its mesh when it loads; a scene without one drops the old mesh.
TEST(NavigationScenes, BuiltAtSceneLoad) {
    Engine engine{EngineConfig{}};
    engine.scenes().Register("City", 1, [](World& w) {
        Object* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {30, 1, 30};
        w.CreateObject("Surface")->AddComponent<NavMeshSurface>();
    });
    engine.scenes().Register("Menu", 0, [](World& w) { w.CreateObject("Title"); });
    Navigation& nav = Navigation::Of(engine);
    ASSERT_TRUE(engine.scenes().LoadScene("City"));
    engine.Step(0.02);
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({1, 1, 1}, hit, 2));
    ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
    engine.Step(0.02);
    EXPECT_FALSE(nav.hasMesh());
}

}  // namespace
