/*
 * Pins down which feature may own the player's movement at a time. A mode is requested on top of
 * the one already held, is granted or refused, and gives the body back when it is released by
 * name. The tests read the outcome both from the current mode and from the controller, input and
 * rigid body, whose switches must match it. Separate from the modes, counted holds lock the input,
 * and the two must not undo each other.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"

namespace {

// A player built by hand from the parts the movement owner sets: body, controller, input.
struct PlayerMovementTest : ::testing::Test {
    oc::Engine engine;
    oc::Object* player = nullptr;
    PlayerMovement* movement = nullptr;
    oc::CharacterController* cc = nullptr;
    oc::ControllerInput* input = nullptr;
    oc::Rigidbody* body = nullptr;

    void SetUp() override {
        player = engine.world().CreateObject("Player");
        body = player->AddComponent<oc::Rigidbody>();
        cc = player->AddComponent<oc::CharacterController>();
        input = player->AddComponent<oc::ControllerInput>();
        // The three parts are added first, so they are already on the player when its movement is
        // fetched.
        movement = &PlayerMovement::On(*player);
        engine.Step(1.0 / 30);
    }
    // An ender that counts how often its mode was ended by another.
    std::function<void()> Counting(int& ended) {
        // The counter is captured by reference, so it has to outlive every call the movement can
        // still make to this ender.
        return [&ended] { ++ended; };
    }
};

TEST_F(PlayerMovementTest, AnIncomingModeEndsOrIsRefusedByTheOneRule) {
    using M = MovementMode;
    struct Case {
        M first, second;
        bool granted;
        // The mode held after both requests: the second if it was granted, otherwise still the
        // first.
        M after;
    };
    const Case cases[] = {
        {M::Gliding, M::Leaping, true, M::Leaping},   // the leap ends a glide
        {M::Leaping, M::Gliding, false, M::Leaping},  // ... and owns the body until its slam ends
        {M::Leaping, M::HookAim, false, M::Leaping},
        {M::Leaping, M::Boarding, true, M::Boarding},  // a vehicle ends the leap
        {M::Leaping, M::Ragdoll, true, M::Ragdoll},
        {M::HookPull, M::Gliding, true, M::Gliding},
        {M::Seated, M::Gliding, false, M::Seated},
        {M::Seated, M::Ragdoll, false, M::Seated},  // the seat holds the body
        {M::Frozen, M::Ragdoll, false, M::Frozen},
        {M::Ragdoll, M::Leaping, false, M::Ragdoll},
        {M::Ragdoll, M::Seated, true, M::Seated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MovementModeName(c.first)) + " then " + MovementModeName(c.second));
        int firstEnded = 0;
        ASSERT_TRUE(movement->Request(c.first, Counting(firstEnded)));
        // Asked before the request, since a granted request changes the mode the answer depends
        // on. For Leaping then Gliding both say no, the mode stays Leaping and the counter stays
        // 0.
        EXPECT_EQ(movement->Admits(c.second), c.granted);
        EXPECT_EQ(movement->Request(c.second), c.granted);
        EXPECT_EQ(movement->mode(), c.after);
        EXPECT_EQ(firstEnded, c.granted ? 1 : 0) << "the overruled holder is told once";
        // Releases whichever mode won, so the next row starts on foot; a leftover mode would
        // falsify every later row, hence the assert.
        movement->Release(c.after);
        ASSERT_EQ(movement->mode(), M::OnFoot);
    }
}

TEST_F(PlayerMovementTest, ALateReleaseFromAnOverruledFeatureLeavesTheNewModeAlone) {
    movement->Request(MovementMode::Leaping);
    EXPECT_FALSE(cc->enabled());
    EXPECT_TRUE(input->lockInput);
    EXPECT_FALSE(body->useGravity());
    movement->Request(MovementMode::Seated);
    // The release names a mode that no longer holds the body, so it must not hand the controls
    // back while the player is seated.
    movement->Release(MovementMode::Leaping);  // the leap's own end, late
    EXPECT_EQ(movement->mode(), MovementMode::Seated);
    EXPECT_FALSE(cc->enabled()) << "the controller stays off in the seat";
    EXPECT_FALSE(input->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(cc->customAction);

    movement->Release(MovementMode::Seated);
    EXPECT_TRUE(cc->enabled());
    EXPECT_TRUE(input->enabled());
    EXPECT_FALSE(input->lockInput);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(PlayerMovementTest, AHoldLocksTheInputAndRefusesChosenModesUntilTheLastHolderLetsGo) {
    movement->Hold();
    movement->Hold();
    EXPECT_TRUE(input->lockInput);
    EXPECT_FALSE(movement->Request(MovementMode::Gliding));
    EXPECT_TRUE(movement->Request(MovementMode::Seated)) << "an imposed mode still comes";
    EXPECT_TRUE(input->lockInput);
    // Leaving the seat normally unlocks the input, but two holds are still counted here.
    movement->Release(MovementMode::Seated);
    EXPECT_TRUE(input->lockInput) << "still held";
    movement->Unhold();
    EXPECT_TRUE(input->lockInput);
    movement->Unhold();
    EXPECT_FALSE(input->lockInput);
    // The count runs 2, 1, 0 and must stay at 0, leaving the input free for a chosen mode.
    movement->Unhold();  // one too many is ignored
    EXPECT_TRUE(movement->Request(MovementMode::Gliding));
}

}  // namespace
