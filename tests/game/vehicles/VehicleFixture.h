#pragma once
// The first city with its player and its parked vehicles (a car, a car with a civilian in the
// seat, a bike), an arrest gauge at 0, and helpers to walk to a vehicle and press interact.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/population/LawEnforcer.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DriveVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

class VehicleFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    oc::test::TempDir dir;
    oc::Engine engine{oc::test::ContentConfig(dir / "data")};
    ExtraPlayerControl* player = nullptr;
    DriveVehicle* drive = nullptr;
    LawEnforcer* law = nullptr;

    void SetUp() override {
        engine.scenes().LoadScene("City");
        Steps(1);
        law = engine.world().CreateObject("Law")->AddComponent<LawEnforcer>();
        law->SetEnabled(false);  // the gauge's drain is not what these tests measure
        law->SetArrestGauge(0);
        Steps(20);
        player = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
        ASSERT_NE(player, nullptr);
        drive = player->GetComponent<DriveVehicle>();
        ASSERT_NE(drive, nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    void StepSeconds(double s) { Steps(static_cast<int>(s / kFrame + 0.5)); }
    oc::InputSystem& input() { return *engine.system<oc::InputSystem>(); }

    ExtraVehicleControl& Vehicle(const std::string& name) {
        oc::Object* o = engine.world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<ExtraVehicleControl>();
    }
    // Puts the player on the spot beside the vehicle's door, inside its entry trigger.
    void WalkTo(ExtraVehicleControl& v) {
        oc::Transform& h = v.vehicleComponent->handleTrigger->transform();
        player->PlaceAt(h.position() + oc::Vec3(0, 0.05f, 0), h.rotation());
        Steps(3);
    }
    // One press of the interact key.
    void PressInteract() {
        input().SetKey("e", true);
        Steps(1);
        input().SetKey("e", false);
        Steps(1);
    }
    // At the vehicle, in, and the get-in clip played to its end.
    void Enter(ExtraVehicleControl& v) {
        WalkTo(v);
        ASSERT_TRUE(drive->canEnter);
        PressInteract();
        StepSeconds(2.5);
        ASSERT_TRUE(drive->inVehicle);
    }
    VehicleStatus Status(ExtraVehicleControl& v) { return v.AIControl->vehicleStatus(); }
};
