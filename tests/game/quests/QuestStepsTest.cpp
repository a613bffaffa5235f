// The arrest step and the compound step.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/ArrestQuestPoint.h"
#include "game/quests/CompoundPoint.h"

namespace {

struct QuestStepsTest : ::testing::Test {
    oc::Engine engine{oc::EngineConfig{}};
    oc::World& w = engine.world();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
    template <class T>
    T* Step(const char* name) {
        return w.CreateObject(name)->AddComponent<T>();
    }
};

TEST_F(QuestStepsTest, AnArrestStepLiftsTheGaugeToItsAmountAndCompletesAtTheEndOfTheFrame) {
    LawEnforcer* police = Step<LawEnforcer>("Police");
    struct Case {
        float gauge;
        int amount;
        float after;
    };
    for (const Case c : {Case{20, 50, 50}, Case{80, 50, 80}, Case{80, 0, 0}, Case{30, -10, -10}}) {
        SCOPED_TRACE(testing::Message() << c.gauge << " with " << c.amount);
        police->SetArrestGauge(c.gauge);
        auto* step = Step<ArrestQuestPoint>("Arrest");
        step->arrestAmount = c.amount;
        int completed = 0;
        step->Activate();
        step->Completed.Subscribe([&] { ++completed; });
        EXPECT_FLOAT_EQ(police->ArrestGauge(), c.after);
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(step->isActivated);
    }
}

TEST_F(QuestStepsTest, ACompoundCompletesWithItsRequiredStepsWhateverTheExtraOneDoes) {
    auto* compound = Step<CompoundPoint>("Compound");
    auto* a = Step<QuestPointBase>("A");
    auto* b = Step<QuestPointBase>("B");
    auto* extra = Step<QuestPointBase>("Extra");
    compound->MustCompletePoint = {a, b};
    compound->ExtraPoint = {extra};
    int completed = 0;
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    EXPECT_TRUE(a->isActivated && b->isActivated && extra->isActivated);
    extra->Complete();
    a->Fail();
    EXPECT_EQ(completed, 0) << "extra and failed sub-steps are not counted";
    a->Activate();  // as if the player tried again
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    a->Complete();
    EXPECT_EQ(completed, 0);
    b->Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a->isActivated || b->isActivated || extra->isActivated) << "every sub-step ends with it";

    // Without required steps, the first extra one done completes it.
    compound->MustCompletePoint.clear();
    compound->ExtraPoint = {a, b};
    compound->Activate();
    compound->Completed.Subscribe([&] { ++completed; });
    b->Complete();
    EXPECT_EQ(completed, 2);
}

}  // namespace
