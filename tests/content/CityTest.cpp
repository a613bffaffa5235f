/*
 * Loads the generated City and checks its layout, its navigation mesh and where its gems lie. The
 * fixture builds a fresh engine and city for each test, and the tests then query the world, the
 * navigation or the physics without stepping further.
 */
#include <gtest/gtest.h>

#include "content/city/CityGenerator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/GemCollectible.h"
#include "platform/character/WaypointArea.h"
#include "support/ContentConfig.h"

namespace {

struct CityTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    void SetUp() override {
        engine.scenes().LoadScene("City");
        engine.Step(1.0 / 30);  // the scene is built at the end of this frame
        engine.Step(1.0 / 30);  // and physics sees it from the next
    }
};

TEST_F(CityTest, TheFirstStageIsAGeneratedCityWithStreetsBuildingsJunctionsAndWaypoints) {
    auto* gen = engine.world().FindObjectOfType<city::CityGenerator>();
    ASSERT_NE(gen, nullptr);
    // The city has 6 x 6 blocks with at least two buildings each, so 72 or more. Six blocks in a
    // row have seven streets around them, hence 7 x 7 = 49 junctions, and four waypoints a block
    // make 144.
    EXPECT_GE(gen->buildingCount(), 6 * 6 * 2);
    EXPECT_EQ(gen->junctionCount(), 7 * 7);
    auto* walk = engine.world().FindObjectOfType<oc::WaypointArea>();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->waypoints().size(), 6u * 6u * 4u);
    EXPECT_TRUE(engine.world().Find("City/Blocks/Block0_0/Building0")->CompareTag("Climbable"));
}

TEST_F(CityTest, TheNavigationMeshLeadsAroundTheBlocks) {
    auto& nav = oc::Navigation::Of(engine);
    ASSERT_TRUE(nav.hasMesh());
    oc::NavMeshPath path;
    // From one side of the city to the other, along the streets.
    ASSERT_TRUE(nav.CalculatePath({-104, 0, -104}, {104, 0.15f, 104}, oc::Navigation::kAllAreas, path));
    // Even a straight path has two corners, its start and its end.
    EXPECT_GE(path.corners.size(), 2u);
}

TEST_F(CityTest, GemsLieOnTheGroundOfStreetsNotInsideBuildings) {
    auto* stage = ExtraStageManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->gemCollectibles.size(), 15u);
    const int building = engine.layers().NameToLayer("Building");
    for (auto& gem : stage->gemCollectibles) {
        const oc::Vec3 p = gem->transform().position();
        oc::RaycastHit hit;
        // The ray starts 100 m above the gem and reaches 100 m below it. It reports the first
        // thing hit, so a roof over the gem is found before the street.
        ASSERT_TRUE(engine.system<oc::Physics>()->Raycast(p + oc::Vec3(0, 100, 0), {0, -1, 0}, hit, 200)) << gem->object().name();
        EXPECT_NE(hit.collider->object().layer(), building) << gem->object().name() << " is under a building";
    }
}

}  // namespace
