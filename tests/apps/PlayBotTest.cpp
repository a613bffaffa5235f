// The play autopilot in situations of the City's own missions, set up by hand so that each
// happens at once instead of somewhere in a long session.

#include <gtest/gtest.h>

#include <cstdio>

#include "apps/runner/Autopilot.h"
#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/VehicleThiefPoint.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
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

}  // namespace
