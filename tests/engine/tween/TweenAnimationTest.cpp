/*
 * Checks a tween component that opens and closes a panel by scaling it, and one loaded from a
 * template that fades a canvas group. The panel tests build their object through Make, send it
 * play, pause and rewind calls, and step the engine to compare the scale with hand-worked values.
 * Counters on the complete and rewind events show which calls raise them. Make leaves auto-play at
 * its default, which the tests rely on when they run frames without a play call.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"

namespace oc {
namespace {

constexpr double kFrame = 0.05;

struct PanelFixture : ::testing::Test {
    Engine e;
    Object* panel = nullptr;
    TweenAnimation* anim = nullptr;
    int completes = 0, rewinds = 0;

    // A panel that grows from 0 to 1 in 0.5 s.
    void Make(bool autoKill, bool controlledBeforeCreation) {
        panel = e.world().CreateObject("Settings");
        if (controlledBeforeCreation) panel->SetActive(false);
        anim = panel->AddComponent<TweenAnimation>();
        anim->property = TweenAnimation::Property::Scale;
        anim->from = Vec4(0);
        anim->to = Vec4(1);
        anim->duration = 0.5f;
        anim->ease = Ease::Linear;
        anim->autoKill = autoKill;
        anim->onComplete.Subscribe([this] { ++completes; });
        anim->onRewind.Subscribe([this] { ++rewinds; });
        if (controlledBeforeCreation) {
            anim->PlayBackwards();
            panel->SetActive(true);
        }
    }
    // Reading x is enough, since from and to have equal components.
    float scale() const { return panel->transform().localScale().x; }
};

TEST_F(PanelFixture, PlayingBackwardsBeforeAnyForwardLandsOnTheStartAtOnce) {
    for (bool beforeCreation : {false, true}) {
        panel = nullptr;
        completes = rewinds = 0;
        Make(/*autoKill=*/false, beforeCreation);
        if (!beforeCreation) anim->PlayBackwards();
        EXPECT_FLOAT_EQ(scale(), 0) << beforeCreation;
        e.Run(1, kFrame);
        EXPECT_FLOAT_EQ(scale(), 0) << "auto-play must not reopen it " << beforeCreation;
        EXPECT_FALSE(anim->IsPlaying());
        EXPECT_EQ(completes, 0);
        // Both passes share one engine, so the old panel is destroyed and a frame is stepped
        // before the next one is made.
        e.world().Destroy(panel);
        e.Step(kFrame);
    }
}

TEST_F(PanelFixture, OpenCloseSequence) {
    Make(/*autoKill=*/false, true);
    anim->Restart();  // open
    e.Run(0.25, kFrame);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    anim->PlayBackwards();  // close half way
    e.Run(0.1, kFrame);
    // 0.1 s is a fifth of the 0.5 s duration, so the scale falls by 0.2 from 0.5.
    EXPECT_NEAR(scale(), 0.3f, 1e-4);
    e.Run(0.5, kFrame);
    EXPECT_FLOAT_EQ(scale(), 0);
    // The total is one although Make had already put the panel at its start by playing backwards.
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(completes, 0);

    anim->Restart();
    e.Run(0.6, kFrame);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(completes, 1);
    anim->Restart();  // from the start again, at once
    // No frame has run since Restart, so the call itself must write the start value. It does not
    // count as a rewind either, as the total of 2 at the end shows.
    EXPECT_FLOAT_EQ(scale(), 0);
    e.Run(0.6, kFrame);
    EXPECT_EQ(completes, 2);
    anim->PlayBackwards();
    e.Run(0.25, kFrame);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    anim->Pause();
    e.Run(0.25, kFrame);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    anim->Rewind();
    EXPECT_FLOAT_EQ(scale(), 0);
    EXPECT_EQ(rewinds, 2);
}

TEST_F(PanelFixture, AutoKilledAnimationStillReopensAndCloses) {
    Make(/*autoKill=*/true, false);
    e.Run(0.6, kFrame);  // auto-play to the end, then killed
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(completes, 1);
    // The finished tween is dead, but the component must still be able to play back from the end
    // value and later restart.
    EXPECT_FALSE(anim->tween().IsPlaying());
    anim->PlayBackwards();  // closes from where it stands
    e.Run(0.25, kFrame);
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    e.Run(0.5, kFrame);
    EXPECT_FLOAT_EQ(scale(), 0);
    anim->Restart();
    e.Run(0.6, kFrame);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(completes, 2);
}

TEST(TweenAnimationContent, TemplateFieldsDriveTheTween) {
    Engine e;
    // Only the first number of from and to matters for the alpha, which goes from 1 to 0.
    const Json file = Json::parse(R"({"root": {"name": "Loading", "components": [
        {"type": "CanvasGroup"},
        {"type": "TweenAnimation", "property": 6, "from": [1, 0, 0, 0], "to": [0, 0, 0, 0],
         "duration": 0.2, "delay": 0.1, "ease": 0, "realTime": true, "autoPlay": true}]}})");
    ASSERT_NE(e.assets().LoadTemplateFromJson("UI/PfLoading", file, "test"), nullptr);
    ASSERT_TRUE(e.assets().errors().empty()) << e.assets().errors().front();
    Object* o = e.assets().Instantiate("UI/PfLoading");
    auto* group = o->GetComponent<CanvasGroup>();
    // Nearly stops game time, so the fade can only advance if the realTime field was read.
    e.time().SetTimeScale(0.001);
    e.Run(0.2, kFrame);
    // Of the 0.2 s run, 0.1 s is delay and 0.1 s is half of the fade, which leaves an alpha of
    // 0.5.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    e.Run(0.2, kFrame);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

}  // namespace
}  // namespace oc
