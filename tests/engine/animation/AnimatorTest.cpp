/*
 * Steps an engine with a fixed frame length and checks what an Animator does with a small
 * controller built in code. The fixture creates a hero object, hands its Animator the controller,
 * rebinds it and collects the names of raised events in a list. The tests then advance frames and
 * compare that list, the current state and the transition flag with values worked out from state
 * lengths and event times. Later tests add an avatar for bone lookup and a receiver on a parent
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

using namespace oc;

namespace {

AnimatorState State(const char* name, float length, bool loop) {
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    return s;
}

// The time is in seconds from the start of the state, not a fraction: "Door" at 0.4 lies inside
// the 0.5 s "Out" state.
AnimationEvent Ev(const char* name, float time, int i = 0, const char* str = "") {
    AnimationEvent e;
    e.functionName = name;
    e.time = time;
    e.intParameter = i;
    e.stringParameter = str;
    return e;
}

AnimatorParameter Param(const char* name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}

// Builds one layer: "Idle" loops for 1 s and goes to "Out" on the "GetOut" trigger, and "Out"
// returns by itself after one pass. "Jump" has no transitions, so tests reach it by Play or
// CrossFade.
AnimatorController MakeController() {
    AnimatorController c;
    c.name = "Hero";
    c.parameters = {Param("IsJumping", AnimatorParameterType::Bool), Param("GetOut", AnimatorParameterType::Trigger),
                    Param("Pose", AnimatorParameterType::Int)};
    AnimatorLayer base;
    base.defaultState = "Idle";
    AnimatorState idle = State("Idle", 1.0f, true);
    // The later event is listed first on purpose of coverage: events are expected back in time
    // order, not list order.
    idle.events = {Ev("Step", 0.5f, 7), Ev("Start", 0.0f)};
    AnimatorTransition toOut;
    toOut.to = "Out";
    AnimatorCondition cond;
    cond.parameter = "GetOut";
    toOut.conditions = {cond};
    idle.transitions = {toOut};
    AnimatorState out = State("Out", 0.5f, false);
    out.events = {Ev("Door", 0.4f, 1, "left")};
    AnimatorTransition back;
    back.to = "Idle";
    back.hasExitTime = true;
    // Exit time counts in passes of the state, so 1.0 here means after the full 0.5 s.
    back.exitTime = 1.0f;
    out.transitions = {back};
    AnimatorState jump = State("Jump", 1.0f, false);
    // The list copies the states, so their events and transitions have to be complete before this
    // point.
    base.states = {idle, out, jump};
    c.layers = {base};
    return c;
}

struct AnimatorFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    AnimatorController controller = MakeController();
    Object* hero = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> fired;
    void SetUp() override {
        hero = engine.world().CreateObject("Hero");
        anim = hero->AddComponent<Animator>();
        anim->controller = &controller;
        // AddComponent ran while the controller was still unset, so the animator has to be bound
        // again once it is assigned.
        anim->Rebind();
        anim->eventFired.Subscribe([this](const AnimationEvent& e) { fired.push_back(e.functionName); });
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(AnimatorFixture, EventsFireOncePerPass) {
    Frames(10);  // one pass of the 1 s loop
    // Ten frames cover 0 to 1.0 s: "Start" at 0, "Step" at 0.5, and "Start" again as the loop
    // wraps at 1.0.
    EXPECT_EQ(fired, (std::vector<std::string>{"Start", "Step", "Start"}));
    fired.clear();
    // A long frame covering three passes raises each event three times, in time order.
    engine.time().SetMaximumDeltaTime(10);
    // Runs from 1.0 to 4.0 s. With the default limit on game time per frame, this step would be
    // cut to a third of a second.
    engine.Step(3.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"Step", "Start", "Step", "Start", "Step", "Start"}));
    // A paused animator raises nothing.
    fired.clear();
    anim->speed = 0;
    Frames(10);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatorFixture, TriggersTransitionsAndStateInfo) {
    Frames(1);
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    // One 0.1 s frame of a 1 s state is a tenth of a pass.
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
    anim->SetTrigger("GetOut");
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Out"));
    EXPECT_FALSE(anim->GetBool("GetOut"));  // consumed
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    fired.clear();
    // Six frames give 0.6 s, enough to pass both the event at 0.4 s and the exit at 0.5 s.
    Frames(6);  // the one-shot plays through, raises "Door" once and returns to Idle by exit time
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "Door"), 1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    const int outHash = Animator::StringToHash("Base Layer.Out");
    // The offset is a fraction of the state, and the new state can be read at once, without a
    // frame in between.
    anim->Play(outHash, 0, 0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    anim->Play("Nope");  // ignored
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Out"));
    anim->SetInteger("Pose", 3);
    EXPECT_EQ(anim->GetInteger("Pose"), 3);
    // Reading a parameter the controller lacks gives false.
    EXPECT_FALSE(anim->GetBool("Unknown"));
}

TEST_F(AnimatorFixture, CrossFadesInNormalisedAndFixedTime) {
    anim->CrossFade("Jump", 0.25f);  // a quarter of Idle's 1 s
    EXPECT_TRUE(anim->IsInTransition(0));
    // After 0.2 s the 0.25 s fade is still running; the next frame takes it to 0.3 s and ends it.
    Frames(2);
    EXPECT_TRUE(anim->IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    // "Jump" has been advancing since the fade began, not since it ended, hence 0.3 of its 1 s.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
    anim->CrossFadeInFixedTime("Idle", 0.1f);
    Frames(1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Re-enabling starts over at the default state.
    anim->Play("Jump");
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorFixture, BonesComeFromTheSwappableRig) {
    Object* hips = engine.world().CreateObject("Hips", &hero->transform());
    Object* head = engine.world().CreateObject("Head", &hips->transform());
    Avatar rig;
    // Each entry pairs a bone name with a path below the animator's own object.
    rig.bones = {{"Hips", "Hips"}, {"Head", "Hips/Head"}};
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Head), nullptr);
    anim->avatar = &rig;
    // Assigning the avatar is enough for the lookup; no rebind is needed. A bone without an entry
    // gives null.
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::Head), &head->transform());
    EXPECT_EQ(anim->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
}

TEST_F(AnimatorFixture, ReceiverFindsTheAnimatorAgainWhenReEnabled) {
    Object* player = engine.world().CreateObject("Player");
    auto* receiver = player->AddComponent<AnimationEventReceiver>();
    std::vector<int> args;
    receiver->AddEvent("Step", [&](const AnimationEvent& e) { args.push_back(e.intParameter); });
    Frames(10);
    EXPECT_TRUE(args.empty());  // no animator under the player yet
    hero->transform().SetParent(&player->transform());
    // Switching the receiver off and on makes it search below the player again, where the hero now
    // is.
    receiver->SetEnabled(false);
    receiver->SetEnabled(true);
    EXPECT_EQ(receiver->listeningTo(), anim);
    Frames(10);
    // These ten frames cross the middle of the loop once, so one "Step" arrives with its integer
    // 7.
    EXPECT_EQ(args, (std::vector<int>{7}));
    receiver->RemoveEvent("Step");
    Frames(10);
    EXPECT_EQ(args.size(), 1u);
}

}  // namespace
