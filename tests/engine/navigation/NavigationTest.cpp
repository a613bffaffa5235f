/*
 * Builds navigation meshes from box colliders in a headless engine and checks the paths and
 * nearest points they give. The first tests build on demand through a fixture, the next lets a
 * scene load do it, and the last runs the same scene through several engines that share one folder
 * of stored meshes. Colliders have to be in the world before the surface is built, since the mesh
 * is made from them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/io/AtomicFile.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenes/SceneManager.h"

using namespace oc;

namespace {

struct NavFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    // Bound to the engine declared above it; members are initialised in order, so the engine must
    // stay first.
    Navigation& nav = Navigation::Of(engine);
    const int obstacleLayer = 8;

    // The size is the full extent: the ground at y -0.5 with height 1 has its top at y 0, the
    // height the tests query.
    void Box(Vec3 pos, Vec3 size, int layer = 0) {
        Object* o = engine.world().CreateObject("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
    }
    // Call after the boxes are placed. The obstacle mask is a bit set, so layer 8 becomes 1 << 8.
    // The result is false when there is nothing to build on.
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
        // The wall spans x -10 to 10, so a path round either end must have a corner near |x| = 10.
        // Touching both wall corners on one side makes about 26.4 m, well over the 20 checked
        // below.
        widest = std::max(widest, std::abs(path.corners[i].x));
        if (i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    }
    EXPECT_GE(widest, 9.5f);  // it went round an end of the wall,
    EXPECT_GT(length, 20.0f);  // not the 16 m straight through

    // The roof is no island: nothing walkable within 2 m of it.
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({0, 10.5f, 0}, hit, 2));
    // The query floats 3 m above the ground, so a hit within 5 m must snap down to y 0 and keep x
    // at 5.
    ASSERT_TRUE(nav.SamplePosition({5, 3, 5}, hit, 5));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.y, 0, 0.3f);
    EXPECT_NEAR(hit.position.x, 5, 0.3f);
    // The hit reports its area as a bit, not as an index, so it can be tested against an area
    // mask.
    EXPECT_EQ(hit.mask, 1 << Navigation::GetAreaFromName("Walkable"));
    EXPECT_FALSE(nav.SamplePosition({5, 3, 5}, hit, 5, 0));  // no areas selected

    // The path still holds the corners of the successful query above; a failed one must clear them
    // and not leave a stale route. The ground ends 20 m from the origin, so the target is far off
    // the mesh.
    EXPECT_FALSE(nav.CalculatePath({0, 0, -8}, {500, 0, 500}, Navigation::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavFixture, NothingToBuildOnLeavesNoMesh) {
    EXPECT_FALSE(Build());
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 10));
    // A miss leaves a fresh hit at the origin, not at some leftover point.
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
        // Nothing calls BuildNavMesh here, so the mesh queried below can come only from the scene
        // load.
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

namespace {

// The same small scene built twice with a mesh folder: the second build loads what the first
// stored, and answers exactly as a fresh build does; a damaged file or a changed scene builds
// afresh.
struct StoredMesh {
    std::filesystem::path folder;
    explicit StoredMesh(const std::filesystem::path& f) : folder(f) {}
    Engine MakeEngine() const {
        EngineConfig c;
        // The folder is the one setting that differs from the default config of the engine used as
        // reference.
        c.navMeshCacheDir = folder;
        return Engine{c};
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. That ends this
    // helper alone, and the calling test runs on.
    static void Scene(Engine& engine, float wallX) {
        auto box = [&](Vec3 pos, Vec3 size, int layer) {
            Object* o = engine.world().CreateObject("Box");
            o->SetLayer(layer);
            o->transform().SetPosition(pos);
            o->AddComponent<BoxCollider>()->size = size;
        };
        box({0, -0.5f, 0}, {40, 1, 40}, 0);
        box({wallX, 5, 0}, {20, 10, 2}, 8);
        auto* s = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->obstacleLayers = 1u << 8;
        s->tileSize = 64;
        ASSERT_TRUE(s->BuildNavMesh());
    }
    static std::vector<Vec3> Path(Engine& engine) {
        NavMeshPath path;
        // EXPECT rather than ASSERT, since the function returns a value; after a failure the
        // caller gets whatever corners there are.
        EXPECT_TRUE(Navigation::Of(engine).CalculatePath({0, 0, -8}, {0, 0, 8}, Navigation::kAllAreas, path));
        return path.corners;
    }
    // The folder must exist, or the iterator throws. The order of the entries is unspecified, so
    // front() identifies a file only while there is exactly one.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }
};

}  // namespace

TEST(NavMeshCacheTest, AStoredMeshAnswersAsAFreshBuildAndABadOneIsRebuilt) {
    // The process id keeps parallel runs apart, and the removal clears what an earlier run with
    // the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("oc_navcache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    StoredMesh m(folder);
    Engine fresh{EngineConfig{}};
    StoredMesh::Scene(fresh, 0);
    const std::vector<Vec3> expected = StoredMesh::Path(fresh);
    ASSERT_GE(expected.size(), 3u);

    {
        // The scope destroys each engine before the folder is examined, and the next one starts
        // with nothing in memory.
        Engine first = m.MakeEngine();
        StoredMesh::Scene(first, 0);
        EXPECT_EQ(StoredMesh::Path(first), expected);
    }
    ASSERT_EQ(m.Files().size(), 1u);  // stored, no temporary left
    const std::filesystem::path file = m.Files().front();
    const auto stamp = std::filesystem::last_write_time(file);
    {
        Engine second = m.MakeEngine();
        StoredMesh::Scene(second, 0);
        EXPECT_EQ(StoredMesh::Path(second), expected);
        EXPECT_EQ(Navigation::Of(second).tileCount(), Navigation::Of(fresh).tileCount());
    }
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);  // loaded, not stored again

    // A flipped byte in the middle: ignored, built and stored again.
    std::string bytes = *ReadWholeFile(file);
    // XOR with a nonzero value is sure to change the byte while the length stays the same, so the
    // size alone cannot reveal the damage.
    bytes[bytes.size() / 2] ^= 0x5a;
    ASSERT_TRUE(WriteFileAtomically(file, bytes));
    {
        Engine third = m.MakeEngine();
        StoredMesh::Scene(third, 0);
        EXPECT_EQ(StoredMesh::Path(third), expected);
    }
    // The comparison is with the damaged bytes, so a difference shows that the file was replaced.
    EXPECT_NE(*ReadWholeFile(file), bytes);

    // The wall moved: another build, another file; the old one is not used for it.
    {
        Engine moved = m.MakeEngine();
        // The wall now spans x -4 to 16. The short way round is the end at -4, so the path cannot
        // match one that went round x -10 or 10.
        StoredMesh::Scene(moved, 6);
        const std::vector<Vec3> p = StoredMesh::Path(moved);
        ASSERT_FALSE(p.empty());
        EXPECT_NE(p, expected);
    }
    EXPECT_EQ(m.Files().size(), 2u);
    std::filesystem::remove_all(folder);
}
