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

#include "engine/io/AtomicFile.h"
#include "support/TempDir.h"

namespace {

// A walled yard in an engine of its own over dataDir; the path across it and the log.
struct Yard {
    Engine engine;
    static EngineConfig Over(const std::filesystem::path& dataDir) {
        EngineConfig c;
        c.dataDir = dataDir;
        return c;
    }
    explicit Yard(const std::filesystem::path& dataDir) : engine(Over(dataDir)) {
        auto box = [&](Vec3 pos, Vec3 size, int layer) {
            Object* o = engine.world().CreateObject("Box");
            o->SetLayer(layer);
            o->transform().SetPosition(pos);
            o->AddComponent<BoxCollider>()->size = size;
        };
        box({0, -0.5f, 0}, {40, 1, 40}, 0);
        box({0, 5, 0}, {20, 10, 2}, 8);
        auto* s = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->obstacleLayers = 1u << 8;
        s->tileSize = 64;
        built = s->BuildNavMesh();
        Navigation::Of(engine).CalculatePath({0, 0, -8}, {0, 0, 8}, Navigation::kAllAreas, path);
    }
    bool Logged(std::string_view text) const {
        for (const LogLine& l : const_cast<Engine&>(engine).log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    bool built = false;
    NavMeshPath path;
};

std::filesystem::path OnlyFileIn(const std::filesystem::path& dir) {
    std::filesystem::path found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) found = e.path();
    return found;
}

// A stage's mesh is kept in the data folder: a later visit reads the tiles back, with the same
// paths, and a damaged or cut file is built again and replaced, never trusted.
TEST(NavigationCache, ALaterBuildReadsTheKeptTilesAndADamagedFileIsBuiltAgain) {
    oc::test::TempDir dir;
    const Yard first(dir.path());
    ASSERT_TRUE(first.built);
    const std::filesystem::path file = OnlyFileIn(dir.path() / "navmesh");
    ASSERT_FALSE(file.empty());
    const std::string good = *ReadWholeFile(file);

    const Yard again(dir.path());
    ASSERT_TRUE(again.built);
    EXPECT_FALSE(first.Logged("tiles from"));
    EXPECT_TRUE(again.Logged("tiles from")) << "read back, not built";
    ASSERT_EQ(again.path.corners.size(), first.path.corners.size());
    for (std::size_t i = 0; i < first.path.corners.size(); ++i) EXPECT_EQ(again.path.corners[i], first.path.corners[i]);

    const struct {
        const char* what;
        std::string content;
    } damaged[] = {{"a flipped byte", [&] { std::string s = good; s[s.size() / 2] ^= 0x20; return s; }()},
                   {"cut short", good.substr(0, good.size() - 7)},
                   {"cut inside the header", good.substr(0, 10)}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(WriteFileAtomically(file, d.content));
        const Yard rebuilt(dir.path());
        ASSERT_TRUE(rebuilt.built);
        EXPECT_TRUE(rebuilt.Logged("building the mesh again"));
        EXPECT_EQ(rebuilt.path.corners.size(), first.path.corners.size());
        EXPECT_EQ(*ReadWholeFile(file), good) << "the file is written again whole";
    }
}

TEST(NavigationCache, TheTemporaryOfAnInterruptedWriteIsRemovedAtTheNextStart) {
    // A stage visited once, its mesh write cut by a crash: the temporary stayed for good.
    oc::test::TempDir dir;
    { const Yard first(dir.path()); }
    const std::filesystem::path kept = OnlyFileIn(dir.path() / "navmesh");
    const std::filesystem::path cut = dir.path() / "navmesh" / "00000000000000ff.bin.tmp";
    oc::test::WriteText(cut, "cut sh");
    { Engine next(Yard::Over(dir.path())); }
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_TRUE(std::filesystem::exists(kept)) << "the kept mesh stays";
}

}  // namespace
