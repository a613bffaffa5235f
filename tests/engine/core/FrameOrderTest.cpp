/*
 * Pins down the order in which the engine calls components, systems and routines within a frame,
 * and how time drives physics steps. A component and a system write a word for each callback into
 * one shared trace, which the test compares after each step. The time tests count physics steps
 * and compare game time with real time. The last test checks who hears an application pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// Points at the running test's list. It has to be set before anything traces, since Trace uses it
// without a check.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) { gTrace->push_back(s); }

class Recorder : public oc::Component {
public:
    void OnCreate() override { Trace("create"); }
    void OnEnable() override { Trace("enable"); }
    // Both routines begin here, so their first words show how soon a routine resumes after
    // OnStart.
    void OnStart() override {
        Trace("start");
        StartRoutine(Frames());
        StartRoutine(Ends());
    }
    void OnPhysicsStep() override { Trace("physics"); }
    void OnUpdate() override { Trace("update"); }
    void OnLateUpdate() override { Trace("late"); }
    void OnDisable() override { Trace("disable"); }
    void OnDestroy() override { Trace("destroy"); }

private:
    // Waits before it traces, so starting the routine writes nothing and each later frame adds one
    // word.
    oc::Routine Frames() {
        for (;;) {
            co_await oc::NextFrame();
            Trace("routine");
        }
    }
    oc::Routine Ends() {
        for (;;) {
            co_await oc::EndOfFrame();
            Trace("endofframe");
        }
    }
};

class TraceSystem : public oc::EngineSystem {
public:
    void OnFrameBegin() override { Trace("sys:begin"); }
    void OnPhysicsStep() override { Trace("sys:physics"); }
    void OnUpdate() override { Trace("sys:update"); }
    void OnAnimate() override { Trace("sys:animate"); }
    void OnLateUpdate() override { Trace("sys:late"); }
    void OnFrameEnd() override { Trace("sys:end"); }
};

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    // Runs after the test body has returned and its local engine is gone, so callbacks during the
    // engine's destruction still have a list to write to.
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(FrameOrderTest, HandlersSystemsAndRoutinesRunInTheDocumentedOrder) {
    oc::Engine engine;
    engine.AddSystem<TraceSystem>();
    oc::Object* o = engine.world().CreateObject("o");
    o->AddComponent<Recorder>();
    // Creation and enabling happen inside AddComponent; OnStart waits for the next frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"create", "enable"}));

    trace.clear();
    engine.Step(0.02);  // exactly one physics step
    // The end-of-frame routine already resumes in the frame that started it, ahead of the systems'
    // frame end.
    EXPECT_EQ(trace, (std::vector<std::string>{"sys:begin", "sys:physics", "start", "update", "sys:update",
                                               "sys:animate", "late", "sys:late", "endofframe", "sys:end"}));
    // OnStart came after this frame's physics step, so the component's first physics
    // handler waits for the next step; its next-frame routine waits for the next frame.

    trace.clear();
    engine.Step(0.02);
    // Next-frame routines resume between the systems' update and animation.
    EXPECT_EQ(trace, (std::vector<std::string>{"sys:begin", "physics", "sys:physics", "update", "sys:update",
                                               "routine", "sys:animate", "late", "sys:late", "endofframe",
                                               "sys:end"}));

    trace.clear();
    engine.world().Destroy(o);
    EXPECT_TRUE(trace.empty()) << "destruction is deferred to the end of the frame";
    // A step of zero length still runs a whole frame, so the pending destruction is carried out,
    // with disable before destroy as its last two words.
    engine.Step(0.0);
    EXPECT_EQ(trace.back(), "destroy");
    EXPECT_EQ(trace[trace.size() - 2], "disable");
}

TEST(TimeTest, PhysicsStepsFollowGameTimeWithACap) {
    oc::Engine engine;
    int steps = 0;
    struct Counter : oc::Component {
        int* n;
        void OnPhysicsStep() override { ++*n; }
    };
    engine.world().CreateObject("c")->AddComponent<Counter>()->n = &steps;
    // Physics handlers wait for OnStart, so one empty frame gets that out of the way before
    // counting.
    engine.Step(0.0);  // OnStart
    steps = 0;
    for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(steps, 50);  // one second of game time at 0.02 s a step

    steps = 0;
    // 0.3 s stays below the per-frame limit on game time, so it is the cap on steps that is
    // tested: 0.3 / 0.02 is 15.
    engine.Step(0.3);  // a slow frame: 15 steps due, capped
    EXPECT_EQ(steps, engine.time().maxPhysicsStepsPerFrame);

    engine.time().SetTimeScale(0.001);
    steps = 0;
    const double game0 = engine.time().time(), real0 = engine.time().realTime();
    // 600 frames make 10 s of real time but 0.01 s of game time, half a physics step. Counting
    // zero also shows that the steps dropped by the cap are not made up later.
    for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);
    EXPECT_NEAR(engine.time().realTime() - real0, 10.0, 1e-6);
    EXPECT_NEAR(engine.time().time() - game0, 0.01, 1e-6);
    EXPECT_EQ(steps, 0);
    EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 60 * 0.001, 1e-9);
    EXPECT_NEAR(engine.time().realDeltaTime(), 1.0 / 60, 1e-12);
}

TEST(TimeTest, GameTimeIsClampedPerFrameButRealTimeIsNot) {
    oc::Engine engine;
    engine.Step(5.0);
    // Game time takes at most a third of a second from one frame by default.
    EXPECT_NEAR(engine.time().time(), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(engine.time().realTime(), 5.0, 1e-9);
    EXPECT_EQ(engine.time().frameCount(), 1);
}

TEST(ApplicationPauseTest, LiveComponentsHearPauseAndResume) {
    oc::Engine engine;
    struct Listener : oc::Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* on = engine.world().CreateObject("on")->AddComponent<Listener>();
    oc::Object* offObject = engine.world().CreateObject("off");
    auto* off = offObject->AddComponent<Listener>();
    // Inactive before the pause, so its component should hear neither call.
    offObject->SetActive(false);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(on->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->seen.empty());
}

}  // namespace
