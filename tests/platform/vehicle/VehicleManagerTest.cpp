/*
 * Checks how a vehicle manager merges keys, gamepad and on-screen pedal into one driving input.
 * Each test gets a fresh engine, sets input state or presses the pedal, calls Step to run a frame,
 * then reads PlayerInput. Keys stay down across steps until released, so the tests clear or toggle
 * them between phases.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "platform/vehicle/DrivingPedal.h"
#include "platform/vehicle/VehicleManager.h"

namespace {

struct VehicleManagerTest : ::testing::Test {
    oc::Engine engine{[] {
        oc::EngineConfig c;
        c.stderrLevel = oc::LogLevel::Error;
        return c;
    }()};
    oc::VehicleManager* vm = nullptr;
    oc::DrivingPedal* throttle = nullptr;

    // The pedal is assigned to the manager by hand, so throttle can come from a press as well as a
    // key.
    void SetUp() override {
        oc::Object* o = engine.world().CreateObject("Vehicles");
        vm = o->AddComponent<oc::VehicleManager>();
        throttle = engine.world().CreateObject("Throttle", &o->transform())->AddComponent<oc::DrivingPedal>();
        vm->throttlePedal = throttle;
    }
    oc::InputSystem& input() { return *engine.system<oc::InputSystem>(); }
    void Step() { engine.Step(1.0 / 60); }
};

TEST_F(VehicleManagerTest, KeysPedalsAndTheStickMakeOneDrivingInput) {
    ASSERT_EQ(oc::VehicleManager::Instance(), vm);
    input().SetKey("w", true);
    input().SetKey("a", true);
    Step();
    oc::DrivingInput in = vm->PlayerInput();
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_FLOAT_EQ(in.steer, -1);
    EXPECT_FALSE(in.handBrake);
    // Drops W and A first, or they would mix into the expected throttle of 0 and the stick's steer
    // of 0.5.
    input().ReleaseAll();
    input().SetLeftStick({0.5f, 0});
    input().SetControl("<Gamepad>/leftTrigger", 0.25f);
    input().SetKey("space", true);
    Step();
    in = vm->PlayerInput();
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_FLOAT_EQ(in.steer, 0.5f);
    EXPECT_FLOAT_EQ(in.brake, 0.25f);
    EXPECT_TRUE(in.handBrake);
    input().ReleaseAll();
    throttle->Press();
    Step();
    EXPECT_FLOAT_EQ(vm->PlayerInput().throttle, 1) << "the on-screen pedal";
}

TEST_F(VehicleManagerTest, AfterAResetAControlStillHeldCountsOnlyOnceReleased) {
    input().SetKey("w", true);
    throttle->Press();
    Step();
    vm->ResetInputs();
    Step();
    EXPECT_FLOAT_EQ(vm->PlayerInput().throttle, 0) << "the key held from the last ride, the pedal let go";
    // The key needs a frame up before it counts again: throttle is 0 while held, 0 on release, 1
    // on the next press.
    input().SetKey("w", false);
    Step();
    EXPECT_FLOAT_EQ(vm->PlayerInput().throttle, 0);
    input().SetKey("w", true);
    Step();
    EXPECT_FLOAT_EQ(vm->PlayerInput().throttle, 1);
}

TEST_F(VehicleManagerTest, AnUnknownControlPathIsLeftOutWithAMessage) {
    oc::Object* o = engine.world().CreateObject("Broken");
    // Inactive until the list is replaced, so activation finds the bad path already in place; the
    // valid W after it must still give 1.
    o->SetActive(false);
    auto* broken = o->AddComponent<oc::VehicleManager>();
    broken->throttleControls = {"<Keyboard>/nope", "<Keyboard>/w"};
    o->SetActive(true);
    input().SetKey("w", true);
    Step();
    EXPECT_FLOAT_EQ(broken->PlayerInput().throttle, 1);
    bool logged = false;
    for (const auto& l : engine.log().lines())
        if (l.text.find("<Keyboard>/nope") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}

}  // namespace
