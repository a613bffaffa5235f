/*
 * Loads the real City scene with the shipped content and lets its event manager run a new player's
 * first event. It checks the order and weights of the four listed events, then follows the meteor
 * shower from the announcement on the HUD through the delay to its falling impacts and its end.
 * The manager keeps events hidden in the scene and switches the chosen one on, so the active flag
 * of the shower's object tells which phase is reached.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/UIControl.h"
#include "game/world_events/BossFightEvent.h"
#include "game/world_events/LightningStrikeEvent.h"
#include "game/world_events/MeteorEvent.h"
#include "game/world_events/TornadoEvent.h"
#include "game/world_events/WorldEventAnnouncer.h"
#include "game/world_events/WorldEventManager.h"
#include "support/ContentConfig.h"

namespace {

struct CityWorldEventsTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    void SetUp() override {
        engine.scenes().LoadScene("City");
        engine.Step(1.0 / 30);  // the scene is built at the end of this frame
    }
    // Adding 0.5 rounds to the nearest frame: 2.2 s gives 66 frames at 30 a second, even if the
    // product comes out slightly below 66.
    void StepSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) engine.Step(1.0 / 30);
    }
    // The search takes in inactive objects too, so the count is narrowed to impacts that are
    // active in the hierarchy.
    int LiveImpacts() {
        int n = 0;
        for (ParticleElement* e : engine.world().FindObjectsOfType<ParticleElement>(true))
            if (e->object().name() == "PfMeteorImpact" && e->object().activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(CityWorldEventsTest, TheFirstEventOfANewPlayerIsAnnouncedOnTheHudAndPlaysOutNearThePlayer) {
    auto* manager = engine.world().FindObjectOfType<WorldEventManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->listedCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(manager->worldEvents.items[static_cast<std::size_t>(i)].item) << i;
        EXPECT_FALSE(manager->worldEvents.items[static_cast<std::size_t>(i)].item->object().activeSelf()) << "hidden";
    }
    auto* meteors = dynamic_cast<MeteorEvent*>(manager->worldEvents.items[0].item.get());
    ASSERT_NE(meteors, nullptr) << "a new player meets the meteor shower first";
    EXPECT_NE(dynamic_cast<LightningStrikeEvent*>(manager->worldEvents.items[1].item.get()), nullptr);
    EXPECT_NE(dynamic_cast<TornadoEvent*>(manager->worldEvents.items[2].item.get()), nullptr);
    EXPECT_NE(dynamic_cast<BossFightEvent*>(manager->worldEvents.items[3].item.get()), nullptr) << "the boss comes last";
    // Weights are shares of one: beyond a sum of 1 the later entries are never drawn.
    ASSERT_FALSE(manager->worldEvents.initialized);
    float sum = 0;
    for (const auto& entry : manager->worldEvents.items) {
        EXPECT_GT(entry.weight, 0);
        sum += entry.weight;
    }
    EXPECT_NEAR(sum, 1, 1e-4f);
    // With equal bounds the wait is exactly 2 s, so the 2.2 s below end just after the
    // announcement and before the event itself.
    manager->eventInterval = {2, 2};  // soon, for the test

    StepSeconds(2.2);
    ExtraStageManager* stage = ExtraStageManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->UIControl);
    WorldEventAnnouncer* announcer = stage->UIControl->worldEventAnnouncer.get();
    ASSERT_NE(announcer, nullptr);
    EXPECT_TRUE(announcer->object().activeInHierarchy());
    EXPECT_EQ(announcer->messageDisplay->text(), meteors->announcement);
    EXPECT_FALSE(meteors->object().activeSelf());

    // The announcement comes first and the event follows eventDelay seconds later; until then its
    // object stays hidden, as checked just above.
    StepSeconds(manager->eventDelay);
    EXPECT_TRUE(meteors->object().activeSelf());
    // Impacts come and go, so the peak over the shower is kept instead of a count at one moment.
    int most = 0;
    // At most 22 s or 660 frames; the loop stops early once the shower hides itself. The last
    // check tells that ending apart from running out of frames.
    for (int i = 0; i < 22 * 30 && meteors->object().activeSelf(); ++i) {
        engine.Step(1.0 / 30);
        most = std::max(most, LiveImpacts());
    }
    EXPECT_GT(most, 0) << "meteors fell";
    EXPECT_FALSE(meteors->object().activeSelf()) << "and the shower ended";
}

}  // namespace
