/*
 * Checks travel between the maps City and Harbour, first as data and then in play. The first test
 * loads both maps in turn, collects their gates and arrival markers, and matches them once both
 * are known. The second pays for a gate, activates it and follows the player to the other map.
 * Both rely on the fixture's Load, which steps the engine after asking for a scene.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/core/GemCollectible.h"
#include "game/quests/AdjoiningArrival.h"
#include "game/quests/AdjoiningPoint.h"
#include "game/quests/AdjoiningPointDestination.h"
#include "support/ContentConfig.h"

namespace {

struct TravelMapsTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine.scenes().LoadScene(scene));
        // The first step builds the scene at its end and the second lets physics see it; the ray
        // casts below need both.
        engine.Step(1.0 / 30);
        engine.Step(1.0 / 30);
    }
    // Something stands on open ground when straight below it is no building.
    bool OnOpenGround(const oc::Vec3& p) {
        oc::RaycastHit hit;
        // Finding nothing at all counts as a failure too: a point beyond the edge of the map is
        // not open ground. For a point at height 0.15 the ray runs from 100.15 down to -99.85.
        if (!engine.system<oc::Physics>()->Raycast(p + oc::Vec3(0, 100, 0), {0, -1, 0}, hit, 200)) return false;
        return hit.collider->object().layer() != engine.layers().NameToLayer("Building");
    }
};

// Every gate of every map leads to a map of the game that has the gate's arrival marker, and
// gates, markers and gems stand in the streets.
TEST_F(TravelMapsTest, EveryGateLeadsToAMarkerOfAnotherMapAndAllStandInTheStreets) {
    struct Gate {
        std::string from, to;
        int id;
    };
    // Filled across both maps, because a gate of the City can be matched only after the Harbour's
    // markers have been read. The entries are copies, so they do not depend on objects of a map
    // that has since been replaced.
    std::vector<Gate> gates;
    std::map<std::string, std::set<int>> markers;
    for (const char* map : {"City", "Harbour"}) {
        SCOPED_TRACE(map);
        Load(map);
        ASSERT_NE(engine.world().FindObjectOfType<AdjoiningArrival>(), nullptr) << "the stage receives travellers";
        auto* stage = ExtraStageManager::Instance();
        ASSERT_NE(stage, nullptr);
        EXPECT_FALSE(stage->gemCollectibles.empty());
        for (auto& gem : stage->gemCollectibles) EXPECT_TRUE(OnOpenGround(gem->transform().position())) << gem->object().name();
        for (auto* gate : engine.world().FindObjectsOfType<AdjoiningPoint>()) {
            EXPECT_GE(gate->unlockAmount, AdjoiningPoint::kInstalments) << gate->object().name();
            EXPECT_TRUE(OnOpenGround(gate->transform().position())) << gate->object().name();
            gates.push_back({map, gate->mapName, gate->destinationID});
        }
        for (auto* m : engine.world().FindObjectsOfType<AdjoiningPointDestination>()) {
            EXPECT_TRUE(OnOpenGround(m->transform().position())) << m->object().name();
            markers[map].insert(m->ID);
        }
    }
    // Without this minimum the loop below could pass by having nothing to check.
    ASSERT_GE(gates.size(), 2u);
    const auto& scenes = engine.assets().buildScenes();
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.from + " -> " + g.to);
        EXPECT_NE(g.from, g.to);
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), g.to), scenes.end());
        // A map that was not visited gets an empty set here, so its count is 0 and the check
        // fails.
        EXPECT_TRUE(markers[g.to].count(g.id));
    }
}

// The game's own player walks through a paid gate of the City and arrives at the Harbour's marker.
TEST_F(TravelMapsTest, ThePlayerTravelsThroughAPaidGateToItsMarker) {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    ASSERT_NE(profile, nullptr);
    // Paid before the map is loaded, so the gate already finds the full sum when its scene starts.
    profile->SetAdjoinPointCurrency({"City", "Harbour"}, 1000000);
    Load("City");
    auto* gate = engine.world().FindObjectOfType<AdjoiningPoint>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->Unlocked());
    // Copied now because the gate belongs to the City, which is gone once the steps below have
    // changed the scene.
    const int id = gate->destinationID;
    gate->Active();
    for (int i = 0; i < 5; ++i) engine.Step(1.0 / 30);
    ASSERT_EQ(engine.scenes().activeSceneName(), "Harbour");
    AdjoiningPointDestination* marker = nullptr;
    for (auto* m : engine.world().FindObjectsOfType<AdjoiningPointDestination>())
        if (m->ID == id) marker = m;
    ASSERT_NE(marker, nullptr);
    auto* stage = ExtraStageManager::Instance();
    ASSERT_TRUE(stage && stage->player);
    auto* player = dynamic_cast<oc::Component*>(stage->player.get());
    ASSERT_NE(player, nullptr);
    const oc::Vec3 at = player->transform().position(), want = marker->transform().position();
    // Only the distance along the ground counts; height is left out. Offsets of 0.6 and 0.7 m give
    // about 0.92 m and pass.
    EXPECT_LT(glm::length(oc::Vec2(at.x - want.x, at.z - want.z)), 1.0f);
}

}  // namespace
