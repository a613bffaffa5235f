// The world's content in play: the game's own maps, templates and player, stepped at 30 frames
// a second. Each test shows one thing the content must give the player: enemies that can be
// locked, pick-ups that give something, characters that leave, borders that hold.

#include <set>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scenes/SceneManager.h"
#include "game/world_events/TornadoEvent.h"
#include "game/core/ExtraStageManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/HudViews.h"
#include "game/core/UIControl.h"
#include "game/player/CrossHair.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/LockOnIndicator.h"
#include "game/player/PlayerParts.h"
#include "game/player/TargetDetector.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/vehicles/GenTrafficLight.h"
#include "game/vehicles/TrafficLights2.h"
#include "game/vehicles/WaysControl.h"
#include "platform/character/Inventory.h"
#include "platform/character/ThrowManager.h"
#include "support/ContentConfig.h"

namespace {

constexpr double kFrame = 1.0 / 30;

class WorldPlayTest : public ::testing::Test {
protected:
    oc::Engine engine{oc::test::ContentConfig()};
    ExtraPlayerControl* player = nullptr;

    void Load(const std::string& scene) {
        engine.prefs().SetInt("TutorialShown", 1);  // the first-run tour pauses the stage
        ASSERT_TRUE(engine.scenes().LoadScene(scene));
        Seconds(3);  // the player is dropped from the plane, lands and gets the HUD
        player = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
        ASSERT_NE(player, nullptr);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.Step(kFrame);
    }
    // The player on a street south of the centre, facing north along it, the cars parked at the
    // spawn out of aiming range.
    void StandInTheStreet() {
        player->PlaceAt({0, 0.1f, -90}, oc::Quat(1, 0, 0, 0));
        Seconds(0.5);
    }
    oc::Object* Spawn(const char* address, const oc::Vec3& at) {
        oc::Object* proto = engine.assets().LoadTemplate(address);
        EXPECT_NE(proto, nullptr) << address;
        return proto ? engine.world().Instantiate(*proto, at, oc::Quat(1, 0, 0, 0)) : nullptr;
    }
};

// A thug in plain sight is marked by the lock-on marker, and in aim mode the cross-hair locks
// the same point.
TEST_F(WorldPlayTest, AThugInSightIsMarkedAndLockedByTheCrossHair) {
    Load("City");
    StandInTheStreet();
    oc::Object* thug = Spawn("Character/Thug", {0, 0.1f, -80});
    ASSERT_NE(thug, nullptr);
    Seconds(0.5);
    oc::Transform* point = thug->GetComponent<ExtraEnemyControl>()->LockOnPoint();
    ASSERT_NE(point, &thug->transform()) << "the thug aims through its lock-on point";
    ASSERT_TRUE(LockOnIndicator::HaveInstance());
    EXPECT_TRUE(LockOnIndicator::Instance()->object().activeSelf());
    EXPECT_EQ(LockOnIndicator::Instance()->transform().parent(), point);

    CrossHair* crosshair = player->crosshair.get();
    ASSERT_NE(crosshair, nullptr);
    crosshair->Show(false, false);
    bool locked = false;
    for (int i = 0; i < 30 && !locked; ++i) {
        engine.Step(kFrame);
        locked = crosshair->currentLockTarget.get() == &point->object();
    }
    EXPECT_TRUE(locked) << "the reticle slides onto the thug within a second";
    crosshair->Close();
}

// Ammunition and weapon drops give the player something it can shoot with.
TEST_F(WorldPlayTest, AmmunitionAndWeaponPickUpsFillTheInventory) {
    Load("City");
    StandInTheStreet();
    oc::Inventory* inventory = player->itemManager.get();
    ASSERT_NE(inventory, nullptr);
    const int pistolRounds = inventory->GetAmount(10);
    const oc::Vec3 feet = player->transform().position();
    Spawn("Collectibles/PfAmmoCollectible", feet);
    Seconds(0.5);
    EXPECT_EQ(inventory->GetAmount(10), pistolRounds + 24);

    // One 20 m away stays where it is: the player's 35 m target detector is not the player.
    const int before = inventory->GetAmount(10);
    oc::Ref<oc::Object> far = Spawn("Collectibles/PfAmmoCollectible", feet + oc::Vec3(20, 0, 0));
    Seconds(0.5);
    EXPECT_EQ(inventory->GetAmount(10), before);
    EXPECT_TRUE(far);

    Spawn("Collectibles/PfWeaponCollectible", player->transform().position());
    Seconds(0.5);
    EXPECT_EQ(inventory->GetAmount(1), 1) << "the rifle";
    EXPECT_EQ(inventory->GetAmount(11), 60) << "with its rounds";
}

// Officers, thugs, gunmen and bosses far from the player and out of sight leave the city, so
// the police can bring new ones within the cap.
TEST_F(WorldPlayTest, EnemiesFarAwayAndOutOfSightLeave) {
    Load("City");
    StandInTheStreet();
    std::vector<oc::Ref<oc::Object>> far;
    for (const char* address : {"Character/Police", "Character/Thug", "Character/Gunman", "Character/Boss"})
        far.emplace_back(Spawn(address, {0, 0.2f, -260}));  // 170 m behind the player
    oc::Ref<oc::Object> near = Spawn("Character/Police", {3, 0.1f, -85});
    Seconds(2.5);
    for (const auto& o : far) EXPECT_FALSE(o) << "recycled";
    EXPECT_TRUE(near) << "an officer close by stays";
}

// A car going flat out at the edge of each map stops at the border instead of falling off.
TEST_F(WorldPlayTest, TheBorderStopsACarAtTheEdgeOfEveryMap) {
    for (const char* map : {"City", "Harbour"}) {
        SCOPED_TRACE(map);
        Load(map);
        oc::Object* border = engine.world().Find(std::string(map) + "/Borders/BorderEast");
        ASSERT_NE(border, nullptr);
        ASSERT_TRUE(border->CompareTag("Border"));
        const float wall = border->transform().position().x - 1;  // its inner face
        // The player looks on from near by, or the recycler takes the empty car away.
        player->PlaceAt({wall - 30, 0.1f, 12}, oc::Quat(1, 0, 0, 0));
        oc::Ref<oc::Object> car = Spawn("Vehicles/PfCar01Parked", {wall - 25, 0.2f, 0});
        ASSERT_TRUE(car);
        car->transform().SetRotation(oc::Quat(glm::radians(oc::Vec3(0, 90, 0))));
        car->GetComponent<oc::Rigidbody>()->velocity() = {30, 0, 0};
        Seconds(3);
        ASSERT_TRUE(car);
        EXPECT_LT(car->transform().position().x, wall) << "held by the wall";
        EXPECT_GT(car->transform().position().y, -1) << "still on the ground";
        // Thrown by a tornado's strongest lift toward the wall, it comes down inside.
        oc::Ref<oc::Object> thrown = Spawn("Vehicles/PfCar01Parked", {wall - 25, 0.2f, 6});
        ASSERT_TRUE(thrown);
        const float strongest = TornadoEvent{}.lift / TornadoEvent::kMinLiftDistance;
        thrown->GetComponent<oc::Rigidbody>()->velocity() = {20, strongest, 0};
        // Up for ten seconds and down again (the recycler may take it once it is far above).
        float furthest = -1e9f;
        for (int i = 0; i < 220 && thrown; ++i) {
            furthest = std::max(furthest, thrown->transform().position().x);
            Seconds(0.1);
        }
        EXPECT_LT(furthest, wall) << "held by the wall";
    }
}

// The HUD's throw button throws the player's grenades, one per press, and its label counts
// them down.
TEST_F(WorldPlayTest, TheThrowButtonThrowsGrenades) {
    Load("City");
    StandInTheStreet();
    UIControl* hud = ExtraStageManager::Instance()->UIControl.get();
    ASSERT_TRUE(hud && hud->throwBtn);
    auto* button = hud->throwBtn->GetComponent<oc::Button>();
    auto* throws = player->object().GetComponentInChildren<oc::ThrowManager>();
    ASSERT_TRUE(button && throws);
    auto* label = hud->throwBtn->transform().Find("Count")->object().GetComponent<oc::Label>();
    const int start = throws->currentAmount();
    ASSERT_GT(start, 0);
    EXPECT_EQ(label->text(), std::to_string(start));
    button->Click();
    Seconds(1);
    EXPECT_EQ(throws->currentAmount(), start - 1);
    EXPECT_EQ(label->text(), std::to_string(start - 1));
}

// The street light posts stand at the crossings the map lists and cycle there; a post's
// barrier stands, where the traffic's rays meet it, exactly while its light is red or shows the
// pedestrians.
TEST_F(WorldPlayTest, StreetLightPostsCycleAndBarTheirLanesOnRed) {
    Load("City");
    oc::Object* lights = engine.world().Find("City/Junctions/Junction3_3/StreetLights");
    ASSERT_NE(lights, nullptr);
    auto* crossing = lights->GetComponent<TrafficLights2>();
    ASSERT_NE(crossing, nullptr);
    auto* junction = lights->transform().parent()->object().GetComponent<WaysControl>();
    EXPECT_FALSE(junction->TCActive) << "the posts regulate this crossing, not the junction lights";
    oc::Physics& physics = oc::Physics::Instance();
    const std::uint32_t rays = engine.layers().GetMask({"TrafficStop"});
    std::set<int> seen;
    for (int s = 0; s < 60; ++s) {
        Seconds(1);
        seen.insert(crossing->status);
        const int ns = crossing->status / 10;
        oc::Object* bar = crossing->trafficLight_N->StopCollider.get();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->activeSelf(), ns == 1 || ns == 4) << "status " << crossing->status;
        // A car 8 m up the road from the north, its rays at body height, heading south.
        const oc::Vec3 at = bar->transform().position() + oc::Vec3(0, 0, 8);
        EXPECT_EQ(physics.Raycast({at.x, 0.75f, at.z}, {0, 0, -1}, 10, rays), bar->activeSelf()) << "status " << crossing->status;
    }
    EXPECT_EQ(seen.size(), 6u) << "the whole cycle runs: 13, 12, 41, 31, 21, 14";
}

}  // namespace

namespace {

// Every map's HUD gives gameplay every widget of its views: a widget the HUD's layout lost (or a
// component moved to another object) would otherwise only leave a button dark in play.
TEST_F(WorldPlayTest, EachMapsHudGivesGameplayEveryWidgetOfItsViews) {
    for (const char* map : {"City", "Harbour"}) {
        SCOPED_TRACE(map);
        Load(map);
        const PlayerHudView* p = StageHud::Player();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->jump && p->jumpButton && p->interact && p->throwButton && p->crosshair);
        EXPECT_TRUE(p->hook && p->aim && p->glide && p->hookUses);
        for (const auto& ability : p->abilities) EXPECT_TRUE(ability);
        EXPECT_EQ(StageHud::Vehicle()->getIn.get(), p->interact.get());
        EXPECT_TRUE(StageHud::Quests()->quests);
        EXPECT_TRUE(StageHud::Police()->stars);
        EXPECT_EQ(p->crosshair.get(), player->Parts().crosshair.get()) << "the control layer hands on the HUD's cross-hair";
        EXPECT_EQ(p->jump.get(), player->Parts().hud.jump.get()) << "and the player view, to the traversal and the abilities";
    }
}

}  // namespace
