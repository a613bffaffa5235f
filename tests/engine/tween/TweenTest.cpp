/*
 * Runs tweens inside an engine at a fixed frame length and checks the values they write, the
 * callbacks they fire and the state their handles report. A test makes tweens through the Tweens
 * helpers, advances time with Run or Step, and then reads the target back; control calls such as
 * Complete and Rewind are checked straight after the call, with no frame between. Engines are
 * local to each test, so no tween outlives the test that made it. The ease curves are checked
 * directly, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace oc {
namespace {

// Seconds per frame. Durations and run lengths below are multiples of it, so the expected values
// fall on frame ends.
constexpr double kFrame = 0.1;

TEST(Tween, RealTimeTweenIgnoresTheTimeScale) {
    Engine e;
    auto* image = e.world().CreateObject("Revive")->AddComponent<Image>();
    auto* group = e.world().CreateObject("Cover")->AddComponent<CanvasGroup>();
    e.time().SetTimeScale(0.001);
    int completed = 0;
    Tweens::Fill(*image, 0, 8).SetEase(Ease::Linear).SetRealTime().OnComplete([&] { ++completed; });
    Tweens::Fade(*group, 0, 8).SetEase(Ease::Linear);  // game time: nearly frozen

    // Four of eight real seconds take the fill from 1 to 0.5. The fade sees only 4 * 0.001 = 0.004
    // s of game time, so alpha drops by 0.004 / 8 = 0.0005, inside the tolerance.
    e.Run(4, kFrame);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-3);
    e.Run(4, kFrame);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(completed, 1);
    // A further second past the end shows that OnComplete does not fire again. The one tween still
    // active is the slow fade.
    e.Run(1, kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(e.system<TweenRunner>()->activeCount(), 1);  // the real-time one was killed
}

TEST(Tween, ControlSequence) {
    Engine e;
    float v = 0;
    int rewinds = 0, completes = 0;
    // Auto-kill is off because the same handle is played backwards, restarted and rewound after it
    // has reached an end.
    Tween t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 10.0f, 1)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnRewind([&] { ++rewinds; })
                  .OnComplete([&] { ++completes; });
    v = 2;  // the start is read when the tween starts, not when it is made
    // From 2 to 10 in one second: halfway is 2 + 8 * 0.5 = 6. Playing back for 0.2 s leaves 0.3 s
    // of progress, 2 + 8 * 0.3 = 4.4.
    e.Run(0.5, kFrame);
    EXPECT_NEAR(v, 6, 1e-3);

    t.PlayBackwards();
    e.Run(0.2, kFrame);
    EXPECT_NEAR(v, 4.4f, 1e-3);
    // More time than the 0.3 s left, so the tween must stop at its start value and fire OnRewind
    // once.
    e.Run(1, kFrame);
    EXPECT_FLOAT_EQ(v, 2);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    e.Run(0.3, kFrame);
    EXPECT_NEAR(v, 4.4f, 1e-3);
    t.Pause();
    e.Run(1, kFrame);
    EXPECT_NEAR(v, 4.4f, 1e-3);
    // Complete writes the end value at once, even from a pause, and fires OnComplete.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    t.PlayForward();            // nothing left to play
    EXPECT_FALSE(t.IsPlaying());

    t.Rewind();
    EXPECT_FLOAT_EQ(v, 2);
    // One came from playing back to the start and one from Rewind, so the Restart between them
    // fired none.
    EXPECT_EQ(rewinds, 2);
    t.Kill();
    t.Restart();  // a killed tween ignores every call
    e.Run(1, kFrame);
    EXPECT_FLOAT_EQ(v, 2);
    // A default handle refers to no tween, and calls on it must do nothing.
    Tween none;
    none.Kill();
    none.PlayBackwards();
}

TEST(Tween, DelayLoopsAndYoyo) {
    Engine e;
    float v = 0;
    int steps = 0;
    bool done = false;
    Tweens::FromTo<float>(0.0f, 1.0f, [&](const float& x) { v = x; }, 1)
        .SetEase(Ease::Linear)
        .SetDelay(0.5)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    e.Run(0.5, kFrame);
    EXPECT_FLOAT_EQ(v, 0);
    // The delay has used up the first 0.5 s, so 0.8 s here is 0.8 of the first leg. The next 0.5 s
    // reaches 1.3 legs, which is 1 - 0.3 = 0.7 on the way back.
    e.Run(0.8, kFrame);
    EXPECT_NEAR(v, 0.8f, 1e-3);
    e.Run(0.5, kFrame);
    EXPECT_NEAR(v, 0.7f, 1e-3);  // on its way back
    e.Run(1.7, kFrame);
    // Three legs but two step callbacks: the end of the last leg reports through OnComplete alone.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(v, 1);  // three legs end at the far side
}

TEST(Tween, DiesWithItsTargetAndReplacesBySameProperty) {
    Engine e;
    Object* o = e.world().CreateObject("Plane");
    bool completed = false;
    Tween t = Tweens::LocalMove(o->transform(), Vec3(0, 0, 100), 1).OnComplete([&] { completed = true; });
    Tween held = Tweens::Fill(*o->AddComponent<Image>(), 0, 1).OnComplete([&] { completed = true; });
    e.Run(0.5, kFrame);
    e.world().Destroy(o);
    e.Step(kFrame);
    held.Complete();  // its image is gone: killed, nothing touched
    held.Restart();
    // Runs well past the one second both tweens were given, so completed would be set if either
    // had lived on.
    e.Run(1, kFrame);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(held.IsActive());
    EXPECT_FALSE(completed);

    Object* p = e.world().CreateObject("Bar");
    auto* img = p->AddComponent<Image>();
    img->SetFillAmount(0);
    Tween first = Tweens::Fill(*img, 0.9f, 5);
    Tween scale = Tweens::Scale(p->transform(), 2.0f, 5);
    // Matches on target and property: first drives the same fill amount and is killed at once,
    // before any frame runs.
    Tween second = Tweens::Fill(*img, 1, 0.1).ReplacePrevious();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(scale.IsActive());  // another property stays
    e.Run(0.2, kFrame);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    // Only scale is left to count, as first was replaced and second ended by itself. Killing by
    // object also reaches the tween on its transform.
    EXPECT_EQ(Tweens::Kill(*p), 1);
    EXPECT_FALSE(scale.IsActive());
}

TEST(Tween, ShortcutsReachTheirEnds) {
    Engine e;
    Object* o = e.world().CreateObject("Cam");
    Transform& t = o->transform();
    Tweens::Move(t, Vec3(1, 2, 3), 0.5);
    Tweens::LocalEulerAngles(t, Vec3(0, 90, 0), 0.5);
    Tweens::Scale(t, Vec3(2, 2, 2), 0.5);
    Object* drop = e.world().CreateObject("Gem");
    float highest = 0;
    // The peak is sampled once per update, so one that fell between frames would be missed; hence
    // the wider tolerance on highest.
    Tweens::Jump(drop->transform(), Vec3(4, 0, 0), 2, 1, 0.6).OnUpdate([&] {
        highest = std::max(highest, drop->transform().position().y);
    });
    // Starts at -1, outside the 0 to 950 range, so a setter that never ran cannot pass for a
    // value. Half of the 0.8 s gives 475.
    int shown = -1;
    Tweens::To<int>([] { return 0; }, [&](const int& x) { shown = x; }, 950, 0.8).SetEase(Ease::Linear);
    e.Run(0.4, kFrame);
    EXPECT_EQ(shown, 475);
    e.Run(0.6, kFrame);
    EXPECT_NEAR(glm::length(t.position() - Vec3(1, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t.localScale(), Vec3(2));
    EXPECT_NEAR(drop->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(drop->transform().position().y, 0, 1e-4);
    EXPECT_NEAR(highest, 2, 0.05);
    EXPECT_EQ(shown, 950);
}

// Tween states are kept for the next tween: one made after another ended starts from the
// defaults, with none of the earlier one's settings or callbacks, and the ended one let go of
// what its callbacks held.
TEST(Tween, TheNextTweenCarriesNothingOfAnEndedOne) {
    Engine e;
    float v = 0;
    // One sum for three callbacks: updates add 1, completion 100 and the kill 1000, so a missing
    // or repeated call shows in the total.
    int calls = 0;
    auto held = std::make_shared<int>(0);
    Tweens::FromTo<float>(0.0f, 1.0f, [&](const float& x) { v = x; }, 0.2)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .SetDelay(0.1)
        .SetRealTime()
        .OnUpdate([&calls, held] { ++calls; })
        .OnComplete([&calls, held] { calls += 100; })
        .OnKill([&calls, held] { calls += 1000; });
    // The local pointer plus one copy in each of the three callbacks.
    EXPECT_EQ(held.use_count(), 4);
    e.Run(1, kFrame);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(calls, 7 + 100 + 1000);  // six frames of legs, the landing, the end, the kill
    EXPECT_EQ(held.use_count(), 1);

    float w = 0;
    // Auto-kill is off so that the handle can still be queried after the end.
    Tween next = Tweens::FromTo<float>(0.0f, 1.0f, [&](const float& x) { w = x; }, 0.2).SetAutoKill(false);
    e.Step(kFrame);
    // One frame is half of 0.2 s, where OutQuad gives 0.75. A linear ease left over would give
    // 0.5, and a delay left over would hold w at 0.
    EXPECT_FLOAT_EQ(w, EvaluateEase(Ease::OutQuad, 0.5f));  // no delay, the default ease
    e.Run(0.5, kFrame);
    EXPECT_FLOAT_EQ(w, 1);
    EXPECT_TRUE(next.IsComplete());
    EXPECT_EQ(next.CompletedLoops(), 0);
    next.Kill();
    // An OnKill left over from the first tween would have added another 1000.
    EXPECT_EQ(calls, 7 + 100 + 1000);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    // Walks the enum by value from 0, so an ease declared after InOutBack is not covered until
    // this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBack); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0), 0, 1e-5) << i;
        EXPECT_NEAR(EvaluateEase(ease, 1), 1, 1e-5) << i;
    }
    // OutQuint at one half is 1 - 0.5^5, and InOutQuad at a quarter is 2 * 0.25^2 = 0.125.
    EXPECT_NEAR(EvaluateEase(Ease::OutQuint, 0.5f), 1 - 0.03125f, 1e-5);
    EXPECT_NEAR(EvaluateEase(Ease::InCubic, 0.5f), 0.125f, 1e-5);
    EXPECT_NEAR(EvaluateEase(Ease::InOutSine, 0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-5);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0);  // overshoots backwards first
}

}  // namespace
}  // namespace oc
