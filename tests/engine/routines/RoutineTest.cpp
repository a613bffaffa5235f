/*
 * Checks when routines start, wait, resume and end, and how they depend on the component and
 * object that host them. The fixture holds an engine, one object and one bare component, and the
 * tests start coroutines on that component and then step frames of fixed length. The coroutines
 * report through pointers to counters or logs in the test body, so those locals must outlive the
 * last frame that is run. Delayed calls by name are tested on the same host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

struct Host : oc::Component {};

// Members are initialised in the order they are declared, so the engine has to come before the
// object and the object before its component.
struct Fixture : ::testing::Test {
    oc::Engine engine;
    oc::Object* object = engine.world().CreateObject("host");
    Host* host = object->AddComponent<Host>();
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

// Counts before it waits, so n is 1 as soon as the routine starts and afterwards equals 1 plus the
// number of times it resumed. The loop has no end of its own; the routine ends when it is stopped
// or its host goes away.
oc::Routine Count(int* n, oc::WaitSeconds wait) {
    for (;;) {
        ++*n;
        co_await wait;  // a kept wait object, awaited again and again
    }
}

// Unlike Count, this builds a new wait object on each round.
oc::Routine CountReal(int* n, double seconds) {
    for (;;) {
        ++*n;
        co_await oc::WaitRealSeconds(seconds);
    }
}

using RoutineTest = Fixture;

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenEveryInterval) {
    int n = 0;
    host->StartRoutine(Count(&n, oc::WaitSeconds(0.25)));
    EXPECT_EQ(n, 1);
    // The waits end at 0.25, 0.5, 0.75 and 1.0 s, which with the count at the start makes 5.
    Frames(20, 0.05);  // 1 s of game time
    EXPECT_EQ(n, 5);
    // Each wait counts from the frame that resumed it: 0.25 s waits in 0.1 s frames resume at
    // 0.3, 0.6, 0.9, ...
    n = 0;
    // Without this the first routine would go on adding to the same counter.
    host->StopAllRoutines();
    host->StartRoutine(Count(&n, oc::WaitSeconds(0.25)));
    Frames(10);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScaleWhileGameTimeWaitsNearlyStop) {
    int game = 0, real = 0;
    host->StartRoutine(Count(&game, oc::WaitSeconds(1.0)));
    host->StartRoutine(CountReal(&real, 1.0));
    engine.time().SetTimeScale(0.001);
    Frames(100);  // 10 s of real time, 0.01 s of game time
    // One count at the start plus one for each of the ten real seconds.
    EXPECT_EQ(real, 11);
    EXPECT_EQ(game, 1);
    engine.time().SetTimeScale(1);
    // Adds 1 s of game time to the 0.01 s already waited, enough to finish the 1 s wait once.
    Frames(10);
    EXPECT_EQ(game, 2);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    int n = 0;
    host->StartRoutine(Count(&n, oc::WaitSeconds(0.1)));
    object->SetActive(false);
    Frames(5);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(host->routineCount(), 0u);
    object->SetActive(true);  // reactivating does not revive them
    Frames(5);
    EXPECT_EQ(n, 1);

    host->StartRoutine(Count(&n, oc::WaitSeconds(0.1)));
    engine.world().Destroy(object);
    Frames(1);  // the object lives to the end of this frame
    // The count was 1, the new start made it 2, and the 0.1 s wait still ends in the frame in
    // which the object dies.
    EXPECT_EQ(n, 3);
    Frames(5);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    int n = 0;
    host->StartRoutine(Count(&n, oc::WaitSeconds(0.1)));
    host->SetEnabled(false);
    Frames(3);
    // One count at the start and one in each of the three frames. Disabling the component differs
    // here from deactivating the object, which ends the routines.
    EXPECT_EQ(n, 4);
}

void Note(std::vector<std::string>* log, const char* what) { log->emplace_back(what); }

// A coroutine may be destroyed only while it is suspended, so the code after SetActive still runs
// up to the next co_await.
oc::Routine DeactivateSelf(oc::Object* self, std::vector<std::string>* log) {
    Note(log, "before");
    co_await oc::NextFrame();
    self->SetActive(false);  // stops this very routine: it ends at its next wait
    Note(log, "after deactivation");
    co_await oc::NextFrame();
    Note(log, "never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectEndsAtItsNextWait) {
    std::vector<std::string> log;
    host->StartRoutine(DeactivateSelf(object, &log));
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after deactivation"}));
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

oc::Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await oc::WaitSeconds(0.2);
    log->push_back("inner end");
}

oc::Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    co_await Inner(log);
    log->push_back("outer end");
}

// The inner routine starts within the same StartRoutine call, so both start entries are there
// before a frame has run. Its 0.2 s wait is still open after one frame of 0.1 s and over by the
// third, and the outer one then finishes without another wait.
TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<std::string> log;
    auto h = host->StartRoutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_FALSE(host->IsRoutineRunning(h));
}

// The handle names just the outer routine, yet the live count must fall to zero, so the inner one
// may not be left waiting.
TEST_F(RoutineTest, StoppingAnOuterRoutineAlsoEndsTheNestedOne) {
    std::vector<std::string> log;
    auto h = host->StartRoutine(Outer(&log));
    host->StopRoutine(h);
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

oc::Routine WaitFlag(bool* flag, int* done) {
    // The lambda copies the pointer, not the flag, so it sees the value the test sets later.
    co_await oc::WaitUntil([flag] { return *flag; });
    ++*done;
}

TEST_F(RoutineTest, ConditionWaitsResumeAtTheFirstFrameTheConditionHolds) {
    bool flag = false;
    int done = 0;
    host->StartRoutine(WaitFlag(&flag, &done));
    Frames(3);
    EXPECT_EQ(done, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(done, 1);
}

oc::Routine ZeroWait(int* n) {
    co_await oc::WaitSeconds(0);
    ++*n;
}

// A wait of zero seconds is due at once, so it shows that a wait begun during an update is not
// resumed in that same frame.
TEST_F(RoutineTest, AWaitBegunInAFrameResumesNoEarlierThanTheNextFrame) {
    int n = 0;
    struct Starter : oc::Component {
        int* n;
        void OnUpdate() override {
            if (!started) StartRoutine(ZeroWait(n));
            started = true;
        }
        bool started = false;
    };
    // The pointer has no initial value and OnUpdate reads it, so it must be set before the first
    // frame.
    object->AddComponent<Starter>()->n = &n;
    Frames(1);  // started during this frame's update
    EXPECT_EQ(n, 0);
    Frames(1);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnceAndCancelByName) {
    int a = 0, b = 0, r = 0;
    host->CallLater("a", 0.3, [&] { ++a; });
    host->CallLater("b", 0.3, [&] { ++b; });
    host->CallRepeating("r", 0.1, 0.2, [&] { ++r; });
    EXPECT_TRUE(host->IsCallPending("a"));
    host->CancelCall("b");
    EXPECT_FALSE(host->IsCallPending("b"));
    // Ten frames make 1 s. The next repeat would be due at 1.1 s, so r stops at 5.
    Frames(10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r, 5);  // at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_FALSE(host->IsCallPending("a"));
    host->CancelCall("r");
    Frames(10);
    EXPECT_EQ(r, 5);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object->SetActive(false);
    int n = 0;
    // A refused start returns an empty handle, and the body does not run even as far as its first
    // wait, so n stays 0.
    auto h = host->StartRoutine(Count(&n, oc::WaitSeconds(0.1)));
    EXPECT_FALSE(h);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(engine.log().Contains("routine not started"));
}

}  // namespace
