/*
 * Runs the world-event scheduler in a stage with a player and checks which event starts, when and
 * where. The fixture builds one scheduler with up to three recording events under it; each test
 * then steps simulated time and reads back the recorded starts, the saved cycle counter and the
 * HUD banner. One round lasts 12 s: a 10 s interval, then a 2 s delay between announcement and
 * start. Step lengths such as 12.5 s therefore end half a second after a start, which leaves room
 * for frame rounding.
 */
#include <gtest/gtest.h>

#include "WorldEventFixture.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Label.h"
#include "game/core/UIControl.h"
#include "game/world_events/WorldEventAnnouncer.h"
#include "game/world_events/WorldEventManager.h"

OC_REGISTER_COMPONENT(RecordingEvent)
OC_REGISTER_COMPONENT(CountingReceiver)

namespace {

class WorldEventManagerTest : public WorldEventTest {
protected:
    // A scheduler with events "A", "B", "C" of the given weights, picking every 10 s and
    // starting each 2 s after its announcement.
    WorldEventManager* Scheduler(std::vector<float> weights) {
        // The events become children of the scheduler's object. At most three weights may be
        // given, because the names array has three entries and is indexed by the same counter.
        oc::Object* o = Create("WorldEvents");
        auto* m = o->AddComponent<WorldEventManager>();
        m->eventInterval = {10, 10};
        m->eventDelay = 2;
        const char* names[] = {"A", "B", "C"};
        for (std::size_t i = 0; i < weights.size(); ++i) {
            oc::Object* e = Create(names[i]);
            e->transform().SetParent(&o->transform());
            auto* ev = e->AddComponent<RecordingEvent>();
            ev->announcement = std::string("Event ") + names[i];
            events.push_back(ev);
            m->worldEvents.items.push_back({oc::Ref<WorldEvent>(ev), weights[i]});
        }
        return m;
    }
    // Which events started, in order.
    std::string Order() {
        // Gathers the starts of all events as (time, letter) pairs, so sorting puts them in time
        // order. Starts of A at 12 s, B at 24 s and C at 36 s give "ABC".
        std::vector<std::pair<double, char>> all;
        for (std::size_t i = 0; i < events.size(); ++i)
            for (const auto& s : events[i]->starts) all.push_back({s.time, static_cast<char>('A' + i)});
        std::sort(all.begin(), all.end());
        std::string out;
        for (const auto& [t, c] : all) out += c;
        return out;
    }
    // Filled by Scheduler() and never cleared, so index 0 is event "A" only while a single
    // non-empty scheduler has been built in the test. The pointers do not own the events.
    std::vector<RecordingEvent*> events;
};

TEST_F(WorldEventManagerTest, AFreshProfileMeetsEveryListedEventInOrderThenWeightsDecide) {
    // Weights that would never pick B or C: the first three still come in list order.
    Scheduler({1, 0, 0});
    StepSeconds(12.5);
    EXPECT_EQ(Order(), "A");
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 1);
    StepSeconds(24);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 3);
    // 12.5 + 24 + 60 = 96.5 s have now passed, which holds eight rounds of 12 s: three from the
    // cycle and five drawn by weight. The counter stays at 3 once the list has been met.
    StepSeconds(60);
    EXPECT_EQ(Order().substr(0, 3), "ABC");
    EXPECT_EQ(Order().size(), 8u) << "one event every 12 s";
    EXPECT_EQ(Order().substr(3), "AAAAA") << "then drawn by weight";
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 3);
}

TEST_F(WorldEventManagerTest, TheCycleSurvivesARestartOfTheGame) {
    engine_.prefs().SetInt("WorldEventCycle", 1);  // a returning player who met A
    // The weights favour C alone, so a start of B can only come from the stored cycle position.
    Scheduler({0, 0, 1});
    StepSeconds(12.5);
    EXPECT_EQ(Order(), "B");
    StepSeconds(1);  // preferences are written at the end of a frame
    {
        // A second engine on the same data directory reads what the first one wrote to disk. The
        // fixture's engine is made current again once the second one is gone.
        oc::Engine restarted(Config(dataDir_));
        EXPECT_EQ(restarted.prefs().GetInt("WorldEventCycle"), 2);
    }
    engine_.MakeCurrent();
}

TEST_F(WorldEventManagerTest, TheAnnouncementShowsEventDelaySecondsBeforeTheEventAroundThePlayer) {
    oc::Object* hud = engine_.assets().Instantiate("Prefab/UI/HUD");
    ASSERT_NE(hud, nullptr);
    WorldEventAnnouncer* announcer = stageManager->UIControl->worldEventAnnouncer.get();
    ASSERT_NE(announcer, nullptr);
    EXPECT_FALSE(announcer->object().activeSelf()) << "hidden until something is announced";
    Scheduler({1, 0, 0});
    Step();
    const double start = Now();

    while (!announcer->object().activeSelf() && Now() < start + 11) Step();
    const double shown = Now();
    EXPECT_NEAR(shown - start, 10, 0.05);
    ASSERT_NE(announcer->messageDisplay, nullptr);
    EXPECT_EQ(announcer->messageDisplay->text(), "Event A");
    EXPECT_TRUE(events[0]->starts.empty());

    // The player walks on during the delay: the event is placed around where it is then.
    player->transform().SetPosition({100, 3, -50});
    while (events[0]->starts.empty() && Now() < shown + 3) Step();
    ASSERT_EQ(events[0]->starts.size(), 1u);
    EXPECT_NEAR(events[0]->starts[0].time - shown, 2, 0.05);
    const oc::Vec3 at = events[0]->starts[0].position;
    EXPECT_EQ(at.y, 0);
    const float d = Horizontal(at, player->transform().position());
    // Scheduler() leaves the range alone, so 40 and 80 are the component's own limits. They are
    // measured from the player's new position, not from where it stood at the announcement.
    EXPECT_GE(d, 40 - 1e-3f);
    EXPECT_LE(d, 80 + 1e-3f);

    // The event started at about 12 s. Six seconds later, at 18 s, the banner is gone; at 24 s it
    // is up again, since the next announcement falls at about 22 s.
    StepSeconds(6);
    EXPECT_FALSE(announcer->object().activeSelf()) << "the banner's own animation hides it";
    StepSeconds(6);
    EXPECT_TRUE(announcer->object().activeSelf()) << "and it shows again for the next event";
    EXPECT_EQ(announcer->messageDisplay->text(), "Event B");
}

TEST_F(WorldEventManagerTest, EventsArePlacedBetweenTheNearestAndFarthestDistanceAtHeightZero) {
    auto* m = Scheduler({1, 0, 0});
    m->range = {40, 80};
    float nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 2000; ++i) {
        // The centre varies with i, so the distance must be relative to it: i = 8 gives (13, 2,
        // -27). The changing height checks that y is 0 whatever the centre's height.
        const oc::Vec3 center(static_cast<float>(i % 7) * 13, static_cast<float>(i % 3), -static_cast<float>(i % 5) * 9);
        const oc::Vec3 p = m->PlaceAround(center);
        ASSERT_EQ(p.y, 0);
        const float d = Horizontal(p, center);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_GE(nearest, 40 - 1e-3f);
    EXPECT_LE(farthest, 80 + 1e-3f);
    // Being within the limits is not enough: over 2000 draws the distances must also come close to
    // both ends.
    EXPECT_LT(nearest, 42);
    EXPECT_GT(farthest, 78);
}

TEST_F(WorldEventManagerTest, APausedStageHoldsTheSchedule) {
    Scheduler({1, 0, 0});
    Step();
    // At this scale 60 s of frames advance game time by only 0.06 s, far short of the first
    // announcement.
    engine_.time().SetTimeScale(0.001);
    StepSeconds(60);
    EXPECT_TRUE(events[0]->starts.empty());
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 0);
    engine_.time().SetTimeScale(1);
    StepSeconds(12.5);
    EXPECT_EQ(events[0]->starts.size(), 1u);
}

TEST_F(WorldEventManagerTest, AnEmptyListOrAnEventGoneFromTheSceneStartsNothing) {
    auto* empty = Scheduler({});
    StepSeconds(30);
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 0);
    // The first scheduler is removed, and a frame stepped, before the second is built, so only one
    // of them works on the shared cycle counter.
    engine_.world().Destroy(&empty->object());
    Step();

    Scheduler({1, 0, 0});
    RecordingEvent* b = events[1];
    RecordingEvent* c = events[2];
    engine_.world().Destroy(&events[0]->object());
    // The first turn belongs to the destroyed A. The counter still moves to 1, and neither B nor C
    // takes over that turn; B comes one round later.
    StepSeconds(12.5);
    EXPECT_EQ(engine_.prefs().GetInt("WorldEventCycle"), 1) << "its turn in the cycle is used up";
    EXPECT_TRUE(b->starts.empty());
    EXPECT_TRUE(c->starts.empty());
    StepSeconds(12);
    EXPECT_EQ(b->starts.size(), 1u) << "the next one in the list comes as usual";
}

}  // namespace
