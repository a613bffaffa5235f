/*
 * Drives climbing, throwing, pick-ups and input on one player standing on the fixture's ground.
 * SetUp gives the player a FreeClimb and lets it settle; each test then adds what it needs, sets
 * input and steps the engine until the effect shows. Climbing takes the player away from its
 * controller: a start disables the controller and the body's gravity, and the end gives both back.
 * A wall moved by hand has to be synced into physics before the next climb check.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "engine/physics/SphereCollider.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/FreeClimb.h"
#include "platform/character/PickUpTrigger.h"
#include "platform/character/ThrowManager.h"
#include "platform/character/Throwable.h"

namespace oc::test {
namespace {

struct TraversalTest : CharacterFixture {
    CharacterController* c = nullptr;
    FreeClimb* climb = nullptr;
    int entered = 0;
    void SetUp() override {
        Ground();
        c = Player();
        climb = c->object().AddComponent<FreeClimb>();
        climb->onEnterClimb.Subscribe([this] { ++entered; });
        // The player starts 2 cm above the slab, so these 15 steps let it land before a test
        // begins.
        Seconds(0.3);
    }
    Object* Wall(float z, bool climbable, float height = 6) {
        // z is the near face, not the centre. Wall(0.6f) is centred at 1.1 and one metre deep,
        // which leaves 0.25 m between it and the player's 0.35 m capsule.
        Object* w = Box("Wall", {0, height / 2, z + 0.5f}, {6, height, 1}, "Building");
        if (climbable) w->SetTag("Climbable");
        physics.SyncTransforms();
        return w;
    }
};

TEST_F(TraversalTest, ClimbBeginsOnlyWithAClimbableSurfaceInReach) {
    EXPECT_FALSE(climb->CanClimb());  // nothing there
    EXPECT_FALSE(climb->StartClimb());
    Object* plain = Wall(0.6f, false);
    EXPECT_FALSE(climb->CanClimb());  // in reach but not climbable
    EXPECT_FALSE(climb->StartClimb());
    plain->transform().SetPosition({0, 3, 5});  // climbable but out of reach
    plain->SetTag("Climbable");
    physics.SyncTransforms();
    EXPECT_FALSE(climb->CanClimb());
    EXPECT_FALSE(climb->StartClimb());
    // Refused starts must not raise the enter event.
    EXPECT_EQ(entered, 0);

    // Centre 1.1 brings the near face back to 0.6, now with the tag, so reach and tag hold
    // together for the first time.
    plain->transform().SetPosition({0, 3, 1.1f});
    physics.SyncTransforms();
    EXPECT_TRUE(climb->CanClimb());
    ASSERT_TRUE(climb->StartClimb());
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(climb->isClimbing);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->body->useGravity());
}

TEST_F(TraversalTest, ClimbsUpOverTheTopAndAQuickResetBlocksANewClimb) {
    Wall(0.6f, true, 3);
    ASSERT_TRUE(climb->StartClimb());
    // Forward input on the controller is what moves a climbing player upwards, even though the
    // controller itself is disabled.
    c->SetInput(0, 1);
    Seconds(0.5);
    // Half a second at that speed is about 1 m, so the bound of 0.7 leaves room for a slower
    // start.
    EXPECT_GT(c->transform().position().y, 0.7f);  // 2 m/s
    EXPECT_TRUE(climb->isClimbing);
    // The cap of 150 steps, or 3 s, makes a climb that never ends fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 150 && climb->isClimbing; ++i) Steps(1);
    EXPECT_FALSE(climb->isClimbing);  // went over the top
    EXPECT_TRUE(c->enabled());
    // Released before the wait, or the player could walk off the far side of a wall only one metre
    // deep.
    c->SetInput(0, 0);
    Seconds(1);
    EXPECT_GT(c->transform().position().y, 2.9f);  // standing on the wall
}

TEST_F(TraversalTest, EndClimbAtOnceWithAQuickReset) {
    Wall(0.6f, true);
    ASSERT_TRUE(climb->StartClimb());
    climb->EndClimb(1);
    EXPECT_FALSE(climb->isClimbing);
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(c->body->useGravity());
    EXPECT_FALSE(climb->StartClimb());  // blocked for a second
    // Runs 55 steps, 1.1 s, just past the block that EndClimb(1) set.
    Seconds(1.1);
    EXPECT_TRUE(climb->StartClimb());
    EXPECT_EQ(entered, 2);
}

TEST_F(TraversalTest, ThrowManagerCountsThrowsAndTheChargeExplodes) {
    auto* throws = c->object().AddComponent<ThrowManager>();
    Object* grenade = engine.world().CreatePrototype("Grenade");
    grenade->AddComponent<SphereCollider>()->radius = 0.1f;
    grenade->AddComponent<Rigidbody>();
    auto* charge = grenade->AddComponent<Throwable>();
    charge->fuseTime = 1.5f;
    charge->damage = 60;
    throws->SetThrowable(grenade, 1);
    Object* thug = Body("Thug", {0, 0, 14}, "Enemy", "Enemy");  // about where it lands
    int thrown = 0;
    throws->onThrow.Subscribe([&](Object*) { ++thrown; });
    EXPECT_TRUE(throws->Throw());
    EXPECT_EQ(throws->currentAmount(), 0);
    Seconds(1);
    EXPECT_FALSE(throws->Throw());  // none left
    EXPECT_EQ(thrown, 1);
    // Two seconds have now passed since the throw, beyond the 1.5 s fuse, so the blast must have
    // reached the thug.
    Seconds(1);
    EXPECT_LT(thug->GetComponent<HealthComponent>()->currentHealth, 100);
    throws->SetThrowable(grenade, 5);
    EXPECT_EQ(throws->currentAmount(), 5);
}

TEST_F(TraversalTest, PickUpTriggerReportsThePlayerAndGivesItsItemOnce) {
    auto* inv = c->object().AddComponent<Inventory>();
    Object* box = engine.world().CreateObject("AmmoBox");
    box->transform().SetPosition({0, 0.5f, 3});
    auto* col = box->AddComponent<BoxCollider>();
    col->isTrigger = true;
    auto* pick = box->AddComponent<PickUpTrigger>();
    pick->itemId = 10;
    pick->amount = 24;
    pick->resetOnExit = false;  // the game allows it again
    std::vector<std::string> log;
    // canInteract is read inside the handler, so the log holds its value at the moment of entry:
    // still true the first time, false on the way back.
    pick->onPlayerEnter.Subscribe([&](Object* p) { log.push_back("enter " + p->name() + (pick->canInteract ? " can" : " cannot")); });
    pick->onPlayerExit.Subscribe([&](Object*) { log.push_back("exit"); });
    c->SetInput(0, 0.5f);  // walk through it
    Seconds(2.5);
    c->SetInput(0, -0.5f);  // and back
    Seconds(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player can", "exit", "enter Player cannot", "exit"}));
    // Two entries but one gift: a second one would make 48.
    EXPECT_EQ(inv->GetAmount(10), 24);
}

TEST_F(TraversalTest, ControllerInputReadsTheVirtualAxesAndHonoursItsLocks) {
    auto* in = c->object().AddComponent<ControllerInput>();
    ManualAxes axes;
    in->axisSource = &axes;
    axes.Set("VirtualVertical", 1);
    axes.Set("VirtualHorizontal", -0.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(c->input.z, 1);
    EXPECT_FLOAT_EQ(c->input.x, -0.5f);
    in->lockInput = true;
    Steps(1);
    EXPECT_FLOAT_EQ(c->input.z, 0);
    in->lockInput = false;
    in->lockedHipFireAim = true;
    Steps(1);
    EXPECT_TRUE(c->isStrafing);
    in->SetEnabled(false);
    // No step runs between the call and this check, so disabling has to clear the input by itself.
    EXPECT_FLOAT_EQ(c->input.z, 0);

    // Any registry with GetAxis serves, as the engine input's virtual axes will.
    struct Registry {
        // The opposite sign to the 1 set on the manual axes, so the last check can pass only if
        // the adapter is being read.
        float GetAxis(std::string_view name) const { return name == "VirtualVertical" ? -1.0f : 0.0f; }
    } registry;
    AxisSourceOf<Registry> adapter(registry);
    in->axisSource = &adapter;
    in->lockedHipFireAim = false;
    in->SetEnabled(true);
    Steps(1);
    EXPECT_FLOAT_EQ(c->input.z, -1);
    // The sources are locals of this test while the component lives on in the fixture's engine, so
    // the pointer is cleared before they go.
    in->axisSource = nullptr;
}

}  // namespace
}  // namespace oc::test
