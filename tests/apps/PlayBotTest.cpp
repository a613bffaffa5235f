// The play autopilot in situations of the City's own missions, set up by hand so that each
// happens at once instead of somewhere in a long session.

#include <gtest/gtest.h>

#include <cstdio>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/player/ExtraPlayerTraversal.h"
#include "platform/character/FreeClimb.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/VehicleThiefPoint.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "platform/character/CharacterController.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

overcity::RunnerOptions CityOnFoot(const std::filesystem::path& data, double seconds) {
    overcity::RunnerOptions o;
    o.headless = true;
    o.seconds = seconds;
    o.fps = 30;
    o.seed = 4;
    o.dataDir = data;
    o.contentDir = OVERCITY_CONTENT_DIR;
    o.startScene = "City";
    o.skipArrival = true;
    return o;
}

ExtraPlayerControl* Player() {
    return ExtraStageManager::HaveInstance() ? dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get())
                                             : nullptr;
}

QuestLine* Line(const char* name) {
    if (!QuestManager::HaveInstance()) return nullptr;
    for (const auto& line : QuestManager::Instance()->questLines)
        if (line && line->object().name() == name) return line.get();
    return nullptr;
}

// The car of the CarJack line stands with its door away from where the player comes from. The
// bot walks round it to the door: walking straight at the door shoved the car along in front
// of it until it stood against the city's border, its door in the wall, and the bot pushed
// there until it fell through the ground.
TEST(PlayBotTest, AThiefWalksRoundTheCarToItsDoorInsteadOfShovingIt) {
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 0);
    overcity::SessionHooks hooks;
    bool started = false, placed = false, entered = false;
    oc::Vec3 carAt{0, 0, 0};
    float shoved = -1;
    oc::Ref<ExtraVehicleControl> stolen;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        pilot.BeforeFrame(engine);
        ExtraPlayerControl* player = Player();
        QuestLine* line = Line("CarJack");
        if (!player || !line || engine.time().time() < 3) return;
        if (!started) {
            QuestManager::Instance()->StartQuestLine(line);
            started = true;
            // Straight into the first step's marker.
            const oc::Transform& first = line->questLine[0]->transform();
            player->PlaceAt(first.position() + oc::Vec3(0, 0.1f, 0), first.rotation());
            return;
        }
        if (placed) {
            auto* driver = player->GetComponent<DriveVehicle>();
            if (!entered && driver && driver->inVehicle && stolen) {
                entered = true;
                oc::Vec3 d = stolen->transform().position() - carAt;
                d.y = 0;
                shoved = glm::length(d);
            }
            return;
        }
        if (line->questIndex != 1) return;
        auto* theft = dynamic_cast<VehicleThiefPoint*>(line->questLine[1].get());
        ExtraVehicleControl* car = theft ? theft->vehicle.get() : nullptr;
        if (!car) return;
        // On the side away from the door, where the way from the first step arrives.
        stolen = car;
        const oc::Transform& t = car->transform();
        carAt = t.position();
        VehicleComponent* vc = car->vehicleComponent.get();
        ASSERT_TRUE(vc && vc->handleTrigger);
        oc::Vec3 away = carAt - vc->handleTrigger->transform().position();
        away.y = 0;
        player->PlaceAt(carAt + glm::normalize(away) * 4.0f + oc::Vec3(0, 0.1f, 0), t.rotation());
        placed = true;
    };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    const int status = overcity::RunHeadless(CityOnFoot(dir / "data", 30), hooks, out, stderr, &report);
    std::fclose(out);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(placed) << "the theft step began";
    EXPECT_TRUE(entered) << "the bot took the wheel";
    EXPECT_GE(shoved, 0);
    EXPECT_LT(shoved, 1.0f) << "the car stayed where it stood";
}

// Saying yes to the revive is one decision: the bot watches the video to its end without
// touching the game under it, and is revived where it fell. (It used to draw again at every
// frame the revive window stayed on top, video playing or not, and soon tapped "give up"
// through the video: in 16 sessions of ten minutes no player was ever revived.)
TEST(PlayBotTest, ARevivedPlayerWatchesTheVideoThroughAndStaysWhereItFell) {
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 1.0);  // yes to every video
    overcity::SessionHooks hooks;
    bool killed = false, watched = false;
    double stageAt = -1;
    int tapsDuringAds = 0, lastTaps = 0;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        auto* ads = oc::Services::Instance().localAds();
        const bool adShowing = ads && ads->IsShowingFullscreenAd();
        pilot.BeforeFrame(engine);
        if (adShowing) {
            watched = true;
            tapsDuringAds += pilot.taps() - lastTaps;
        }
        lastTaps = pilot.taps();
        ExtraPlayerControl* player = Player();
        if (!player) return;
        if (stageAt < 0) stageAt = engine.time().time();
        if (killed || engine.time().time() < stageAt + 10) return;
        oc::HealthComponent* health = player->characterController ? player->characterController->health.get() : nullptr;
        ASSERT_NE(health, nullptr);
        oc::DamageRecord blow;
        blow.damageValue = static_cast<int>(health->currentHealth) + 1000;
        health->TakeDamage(blow);
        killed = true;
    };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    // Through the boot scene, which starts the ad network, and the menu.
    overcity::RunnerOptions o = CityOnFoot(dir / "data", 60);
    o.startScene.clear();
    const int status = overcity::RunHeadless(o, hooks, out, stderr, &report);
    std::fclose(out);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(killed);
    EXPECT_TRUE(watched) << "a video was shown";
    EXPECT_EQ(tapsDuringAds, 0) << "no tap lands on the game under a full-screen ad";
    EXPECT_EQ(report.activity["revives"].get<int>(), 1);
    EXPECT_EQ(report.activity["respawns"].get<int>(), 0);
}

// At the wheel the on-foot vehicle button is hidden: the way out is the driving controls' own
// button. The bot pressed the hidden one and sat in a car for the rest of the session.
TEST(PlayBotTest, ABotWithNothingToDriveToGetsOutOfTheCar) {
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 0);
    overcity::SessionHooks hooks;
    bool seated = false, out = false;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        ExtraPlayerControl* player = Player();
        if (!player || engine.time().time() < 2) return pilot.BeforeFrame(engine);
        auto* driver = player->GetComponent<DriveVehicle>();
        if (!seated) {
            // Put at the door of the nearest car and in, as the interact key does.
            ExtraVehicleControl* car = nullptr;
            for (ExtraVehicleControl* c : engine.world().FindObjectsOfType<ExtraVehicleControl>())
                if (c->vehicleComponent && c->vehicleComponent->handleTrigger &&
                    (!car || glm::distance(c->transform().position(), player->transform().position()) <
                                 glm::distance(car->transform().position(), player->transform().position())))
                    car = c;
            ASSERT_NE(car, nullptr);
            const oc::Transform& door = car->vehicleComponent->handleTrigger->transform();
            player->PlaceAt(door.position() + oc::Vec3(0, 0.05f, 0), door.rotation());
            if (driver->canEnter) driver->GetInVehicle();
            seated = driver->inVehicle;
            return;
        }
        if (!driver->inVehicle && !driver->transform().parent()) out = true;
        pilot.BeforeFrame(engine);
    };
    hooks.done = [&](oc::Engine&) { return out; };
    std::FILE* file = std::tmpfile();
    overcity::SessionReport report;
    ASSERT_EQ(overcity::RunHeadless(CityOnFoot(dir / "data", 20), hooks, file, stderr, &report), 0);
    std::fclose(file);
    ASSERT_TRUE(seated);
    EXPECT_TRUE(out) << "back on foot";
}

// Giving up in the revive window stops the running line without a result: the report counts
// it as stopped (it was neither paid nor failed, and vanished from the counts).
TEST(PlayBotTest, GivingUpStopsTheRunningLineAndTheReportSaysSo) {
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 0);  // no to every video: it gives up
    overcity::SessionHooks hooks;
    bool started = false, killed = false;
    double stageAt = -1;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        pilot.BeforeFrame(engine);
        ExtraPlayerControl* player = Player();
        QuestLine* line = Line("RaceNorth");
        if (!player || !line) return;
        if (stageAt < 0) stageAt = engine.time().time();
        if (engine.time().time() < stageAt + 3) return;
        QuestManager* quests = QuestManager::Instance();
        if (!started) {
            if (quests->current && quests->current->isActivated) return;  // a line the bot took
            quests->StartQuestLine(line);
            const oc::Transform& first = line->questLine[0]->transform();
            player->PlaceAt(first.position() + oc::Vec3(0, 0.1f, 0), first.rotation());
            started = true;
            return;
        }
        if (killed || line->questIndex < 1) return;
        oc::HealthComponent* health = player->characterController->health.get();
        oc::DamageRecord blow;
        blow.damageValue = static_cast<int>(health->currentHealth) + 1000;
        health->TakeDamage(blow);
        killed = true;
    };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    overcity::RunnerOptions o = CityOnFoot(dir / "data", 50);
    o.startScene.clear();
    ASSERT_EQ(overcity::RunHeadless(o, hooks, out, stderr, &report), 0);
    std::fclose(out);
    ASSERT_TRUE(killed);
    EXPECT_GE(report.activity["respawns"].get<int>(), 1);
    const auto& race = report.activity["missionsByLine"]["RaceNorth"];
    EXPECT_EQ(race["stopped"].get<int>(), 1);
    EXPECT_LE(race["completed"].get<int>() + race["failed"].get<int>() + race["stopped"].get<int>(),
              race["started"].get<int>());
}

// A mission's marker on a roof: the bot hooks itself to the building's wall from afar, climbs
// the wall to the marker, and glides from the roof down to the street for the next one.
// (Walking, it pushed against the wall.)
TEST(PlayBotTest, AMarkerOnARoofIsClimbedToAndTheWayDownIsAGlide) {
#ifdef OVERCITY_SANITIZED
    GTEST_SKIP() << "a minute of play: too long under the sanitizers";
#endif
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 0);
    overcity::SessionHooks hooks;
    QuestLine* line = nullptr;
    bool hooked = false, climbed = false, glided = false, reached = false, down = false;
    float roofTop = 0;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        pilot.BeforeFrame(engine);
        ExtraPlayerControl* player = Player();
        if (!player || !Line("RaceNorth") || engine.time().time() < 2) return;
        const oc::Vec3 at = player->transform().position();
        if (!line) {
            // The nearest building; the line's first marker on the middle of its roof, the
            // player 6 m off its wall.
            const oc::BoxCollider* building = nullptr;
            for (const oc::BoxCollider* b : engine.world().FindObjectsOfType<oc::BoxCollider>())
                if (b->object().CompareTag("Climbable") &&
                    (!building || glm::distance(b->bounds().center, at) < glm::distance(building->bounds().center, at)))
                    building = b;
            ASSERT_NE(building, nullptr);
            const oc::Bounds box = building->bounds();
            roofTop = box.max().y;
            line = Line("RaceNorth");
            line->questLine[0]->transform().SetPosition({box.center.x, roofTop + 0.05f, box.center.z});
            QuestManager::Instance()->StartQuestLine(line);
            // 12 m off a wall, out on the open ground (not in the next building).
            const oc::Vec3 offs[] = {{box.extents.x + 12, 0, 0}, {-box.extents.x - 12, 0, 0},
                                     {0, 0, box.extents.z + 12}, {0, 0, -box.extents.z - 12}};
            for (const oc::Vec3& off : offs) {
                const oc::Vec3 spot{box.center.x + off.x, at.y + 1.0f, box.center.z + off.z};
                if (!oc::Physics::Instance().CheckSphere(spot, 0.6f, engine.layers().GetMask({"Building"}),
                                                         oc::QueryTriggerInteraction::Ignore)) {
                    player->PlaceAt(spot - oc::Vec3(0, 0.9f, 0), oc::Quat(1, 0, 0, 0));
                    break;
                }
            }
            return;
        }
        hooked = hooked || (player->traversal && player->traversal->hasAnchor());
        climbed = climbed || (player->freeClimb && player->freeClimb->isClimbing);
        glided = glided || (player->traversal && player->traversal->gliding);
        reached = reached || line->questIndex >= 1;
        down = reached && at.y < roofTop - 3 && player->characterController->isGrounded;
    };
    hooks.done = [&](oc::Engine&) { return down; };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    ASSERT_EQ(overcity::RunHeadless(CityOnFoot(dir / "data", 120), hooks, out, stderr, &report), 0);
    std::fclose(out);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(hooked) << "to the wall with the hook";
    EXPECT_TRUE(climbed) << "up the wall";
    EXPECT_TRUE(reached) << "the marker on the roof " << roofTop << " m up";
    EXPECT_TRUE(glided) << "down with the glider";
    EXPECT_TRUE(down) << "back on the ground";
}

// The lines of both maps, taken by hand at the start of a stage and then left to the bot: it
// finishes each in its time, on foot along its route or at the wheel along the roads, and wins
// the fights of the fight and boss lines with its pistol and abilities.
struct LineCase {
    const char* scene;
    const char* line;
};
// Printed by name: the default printer shows the pointers' bytes, which change the test's label on every build.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.scene << "/" << c.line; }

class PlayBotLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlayBotLineTest, TheBotFinishesTheLineInItsTime) {
#ifdef OVERCITY_SANITIZED
    GTEST_SKIP() << "minutes of play: too long under the sanitizers";
#endif
    const LineCase c = GetParam();
    oc::test::TempDir dir;
    overcity::Autopilot pilot("play", 4, 0);
    overcity::SessionHooks hooks;
    bool started = false;
    int completed = 0, failed = 0;
    double limit = 0;
    hooks.beforeFrame = [&](oc::Engine& engine) {
        pilot.BeforeFrame(engine);
        QuestLine* line = Line(c.line);
        if (!Player() || !line || engine.time().time() < 2) return;
        if (!started) {
            QuestManager::Instance()->StartQuestLine(line);
            line->Completed.Subscribe([&] { ++completed; });
            line->Failed.Subscribe([&] { ++failed; });
            started = true;
            limit = line->time;
            return;
        }
    };
    hooks.done = [&](oc::Engine&) { return completed + failed > 0; };
    std::FILE* out = std::tmpfile();
    overcity::SessionReport report;
    overcity::RunnerOptions o = CityOnFoot(dir / "data", 300);
    o.startScene = c.scene;
    const int status = overcity::RunHeadless(o, hooks, out, stderr, &report);
    std::fclose(out);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(started);
    EXPECT_GE(completed, 1) << c.line << " failed " << failed << " in " << limit << " s";
}

INSTANTIATE_TEST_SUITE_P(Lines, PlayBotLineTest,
                         ::testing::Values(LineCase{"City", "RaceNorth"}, LineCase{"City", "RaceEast"}, LineCase{"City", "RaceWest"},
                                           LineCase{"City", "Getaway"}, LineCase{"City", "Parcels"}, LineCase{"City", "BankAlarm"},
                                           LineCase{"City", "CarJack"}, LineCase{"City", "StreetBrawl"}, LineCase{"City", "TwoGangs"},
                                           LineCase{"City", "KingOfTheBlock"}, LineCase{"Harbour", "HarbourLoop"},
                                           LineCase{"Harbour", "QuaySprint"}, LineCase{"Harbour", "BoatYardJob"}, LineCase{"Harbour", "ContainerAlarm"},
                                           LineCase{"Harbour", "DockBrawl"}, LineCase{"Harbour", "HarbourBoss"}),
                         [](const auto& info) { return std::string(info.param.line); });

}  // namespace
