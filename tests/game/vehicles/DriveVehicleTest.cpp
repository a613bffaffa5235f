/*
 * Takes the player in and out of parked vehicles in the city and checks that everything that
 * changes hands with the seat does so together: the vehicle's status and tag, the on-screen
 * controls, the cameras, and the player's controller and body. Most tests walk the player to a
 * vehicle, press the interact button, then let time run, because getting in and out takes a while
 * and drive->inVehicle changes only along the way. The others cover what can cut across that
 * sequence, such as a leap, a repeated press, a civilian in the seat or the vehicle being
 * destroyed. The last two check which inputs move a car in each status.
 */
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/ExtraCharacterSkill.h"
#include "game/player/PlayerMovement.h"
#include "platform/character/ControllerInput.h"
#include "game/player/TargetDetector.h"
#include "game/population/AIContoller.h"
#include "game/vehicles/VehicleDriverLink.h"
#include "game/vehicles/VehicleWreckage.h"
#include "platform/character/CharacterController.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/CarControl.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleManager.h"
#include "VehicleFixture.h"

namespace {

using DriveVehicleTest = VehicleFixture;

// Heading in degrees from -180 to 180, measured from +z toward +x: a forward of (0, 0, 1) gives 0
// and (1, 0, 0) gives 90. Pitch drops out because y is not used.
float YawOf(const oc::Transform& t) {
    const oc::Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
// Smallest angle between two headings, from 0 to 180, across the wrap as well. For 350 and 10: 340
// + 540 = 880, the remainder by 360 is 160, less 180 is -20, so 20. Adding 540 keeps the argument
// of fmod positive for headings up to 360 apart, where a negative one would give a negative
// remainder.
float AngleGap(float a, float b) { return std::abs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

TEST_F(DriveVehicleTest, OnePressGetsInAndASecondPressGetsOutFacingTheCameraYaw) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    oc::VehicleManager* vm = oc::VehicleManager::Instance();
    AIContoller* pop = AIContoller::manager();
    ASSERT_TRUE(vm && pop && pop->vehicleCamera && pop->playerCamera);
    EXPECT_EQ(Status(car), VehicleStatus::EmptyOff);

    WalkTo(car);
    ASSERT_TRUE(drive->canEnter);
    EXPECT_TRUE(drive->gettingOnCar);
    // The key appears with the first press, not with reaching the door.
    EXPECT_FALSE(engine.prefs().HasKey("FirstTimeDrive"));
    PressInteract();
    // The same press reached the get-out handler too, which found the player not driving.
    EXPECT_FALSE(drive->canEnter);
    EXPECT_FALSE(drive->inVehicle);
    EXPECT_EQ(engine.prefs().GetInt("FirstTimeDrive"), 1);
    // canEnter drops at the press but inVehicle rises only later, so for a while both are false. A
    // false inVehicle therefore does not mean that the player is free to get in.
    StepSeconds(2.5);
    ASSERT_TRUE(drive->inVehicle);
    EXPECT_EQ(Status(car), VehicleStatus::Player);
    EXPECT_EQ(player->transform().parent(), &car.vehicleComponent->sitPoint->transform());
    // The car carries the player's tag for as long as it is driven and goes back to "Vehicle" when
    // the player leaves. Collision handling tells the player's vehicle from others by this tag.
    EXPECT_TRUE(car.object().CompareTag("Player"));
    EXPECT_TRUE(vm->drivingControls->activeSelf());
    EXPECT_TRUE(vm->getInButton->activeSelf());
    EXPECT_FALSE(vm->characterControls->activeSelf());
    EXPECT_TRUE(pop->vehicleCamera->enabled());
    EXPECT_FALSE(pop->playerCamera->enabled());
    EXPECT_EQ(pop->vehicleCamera->target.get(), &car.object());
    // The main camera, which everything that draws or aims reads, now frames the car from
    // behind as the car's template asks.
    oc::Camera* main = oc::Camera::mainOf(engine);
    const oc::Vec3 toCar = car.transform().position() - main->transform().position();
    // 6.5 m back from a pivot 1.8 m above the car, pitched down 12 degrees.
    const float back = 6.5f * std::cos(glm::radians(12.0f)), up = 1.8f + 6.5f * std::sin(glm::radians(12.0f));
    // The two legs come to about 6.36 m and 3.15 m, so the camera is about 7.1 m from the car.
    EXPECT_NEAR(glm::length(toCar), std::hypot(back, up), 0.1f);
    // The pitch of 12 degrees alone gives cos 12 = 0.98. The limit of 0.9 allows about 26 degrees
    // in all and still rules out a view from the side or the front.
    EXPECT_GT(glm::dot(main->transform().forward(), car.transform().forward()), 0.9f);
    EXPECT_FALSE(player->characterController->enabled());
    // Kinematic, so forces do not move the body and it follows the seat it is parented to.
    EXPECT_TRUE(player->rbody->isKinematic());
    EXPECT_FALSE(player->detector->object().activeSelf());
    StepSeconds(2);
    EXPECT_TRUE(drive->inVehicle) << "nothing but a press takes the player out";

    // Turn the view so that the yaw the player leaves with is not the car's.
    pop->vehicleCamera->SetEnabled(false);
    oc::Camera* cam = oc::Camera::mainOf(engine);
    // With the vehicle camera switched off nothing turns the view back. The pitch of 25 is there
    // on purpose: the player must take over the yaw of 137 but not the tilt, which the check of
    // f.y below confirms.
    cam->transform().SetRotation(oc::EulerToQuat({25, 137, 0}));
    PressInteract();
    StepSeconds(2.5);
    EXPECT_FALSE(drive->inVehicle);
    EXPECT_EQ(Status(car), VehicleStatus::EmptyOff);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_TRUE(car.object().CompareTag("Vehicle"));
    EXPECT_EQ(car.object().layer(), engine.layers().NameToLayer("Vehicle"));
    EXPECT_FALSE(vm->drivingControls->activeSelf());
    EXPECT_TRUE(vm->characterControls->activeSelf());
    EXPECT_TRUE(pop->playerCamera->enabled());
    EXPECT_TRUE(player->characterController->enabled());
    EXPECT_FALSE(player->rbody->isKinematic());
    // Level, facing where the camera looked when control came back.
    const oc::Vec3 f = player->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_LT(AngleGap(YawOf(player->transform()), 137), 0.5f);
    // Measured to the handle trigger, the place where the player got in.
    const float dist = glm::distance(player->transform().position(), car.vehicleComponent->handleTrigger->transform().position());
    EXPECT_LT(dist, 0.6f) << "out beside the door";
}

// Getting in during a leap ends the leap: its end used to switch the controller back on in
// the seat, and left the player immortal only by luck of timing.
TEST_F(DriveVehicleTest, GettingInDuringALeapEndsTheLeapAndTheSeatKeepsTheControllerOff) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    WalkTo(car);
    ASSERT_TRUE(drive->canEnter);
    ExtraCharacterSkill* skill = player->abilityManager.get();
    ASSERT_NE(skill, nullptr);
    skill->ability2UseCount = 1;
    skill->StartLeap();
    ASSERT_EQ(player->movement->mode(), MovementMode::Leaping);
    // Called directly, not through a press, so that getting in starts while the leap is certainly
    // running.
    drive->GetInVehicle();
    StepSeconds(3);
    ASSERT_TRUE(drive->inVehicle);
    // Seated has to replace Leaping for good. If the leap's own ending still ran, it would enable
    // the controller again under a seated player.
    EXPECT_EQ(player->movement->mode(), MovementMode::Seated);
    EXPECT_FALSE(player->characterController->enabled()) << "off while seated";
    EXPECT_FALSE(player->controllerInput->enabled());
    EXPECT_FALSE(player->characterController->customAction);
    EXPECT_FALSE(player->characterController->health->isImmortal) << "the leap ended with its immortality";
}

TEST_F(DriveVehicleTest, PressingTwiceToGetOutDoesNotEndTheNextRide) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    Enter(car);
    // The first press starts the get-out and the second lands while it runs. A second press that
    // was remembered would throw the player out of the next ride, so the test gets in again and
    // waits 3 s.
    PressInteract();
    PressInteract();  // while the get-out clip starts
    StepSeconds(2.5);
    ASSERT_FALSE(drive->inVehicle);
    Enter(car);
    StepSeconds(3);
    EXPECT_TRUE(drive->inVehicle);
}

TEST_F(DriveVehicleTest, TheLastVehicleTriggerEnteredIsTheOneAtHand) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    ExtraVehicleControl& bike = Vehicle("ParkedBike01");
    WalkTo(car);
    EXPECT_EQ(drive->vehicleControl.get(), &car);
    EXPECT_TRUE(drive->door);
    EXPECT_TRUE(drive->carControl);
    WalkTo(bike);
    // Everything stored about the vehicle at hand changes together. A door or carControl left over
    // from the car would be applied to the bike, which has neither here.
    EXPECT_EQ(drive->vehicleControl.get(), &bike);
    EXPECT_EQ(drive->handleTrigger.get(), bike.vehicleComponent->handleTrigger.get());
    EXPECT_TRUE(drive->gettingOnBike);
    EXPECT_FALSE(drive->gettingOnCar);
    EXPECT_FALSE(drive->door);
    EXPECT_FALSE(drive->carControl);
    PressInteract();
    StepSeconds(2.0);
    EXPECT_TRUE(drive->inVehicle);
    EXPECT_EQ(Status(bike), VehicleStatus::Player);
    EXPECT_EQ(Status(car), VehicleStatus::EmptyOff);
}

TEST_F(DriveVehicleTest, TakingACarWithACivilianThrowsTheDriverOutAtTheDoorForFifteenPoints) {
    ExtraVehicleControl& car = Vehicle("ParkedCar02");
    oc::Object* seat = car.vehicleComponent->sitPoint.get();
    ASSERT_EQ(seat->transform().childCount(), 1u);
    // Held through a Ref because the civilian is destroyed later in the test: a Ref then tests
    // false, where a raw pointer would dangle.
    oc::Ref<oc::Object> civilian = &seat->transform().GetChild(0)->object();
    Enter(car);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 15);
    ASSERT_TRUE(civilian);
    EXPECT_EQ(civilian->transform().parent(), nullptr);
    // No longer kinematic, so physics moves the driver once out of the seat.
    EXPECT_FALSE(civilian->GetComponent<oc::Rigidbody>()->isKinematic());
    EXPECT_EQ(seat->transform().GetChild(0), &player->transform()) << "the player took the seat";
    StepSeconds(10.5);
    EXPECT_FALSE(civilian) << "an ejected driver is removed after 10 s";
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 15);
}

TEST_F(DriveVehicleTest, AnEjectedDriverStartsAtTheDoorAndAnEmptySeatCostsNothing) {
    VehicleComponent& withDriver = *Vehicle("ParkedCar02").vehicleComponent;
    oc::Ref<oc::Object> civilian = &withDriver.sitPoint->transform().GetChild(0)->object();
    withDriver.EmptyDriverSeat();
    EXPECT_LT(glm::distance(civilian->transform().position(), withDriver.handleTrigger->transform().position()), 1e-4f);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 15);
    // The seat is empty by now, and the first car never had a driver. The gauge staying at 15
    // shows that neither call adds points.
    withDriver.EmptyDriverSeat();
    Vehicle("ParkedCar01").vehicleComponent->EmptyDriverSeat();
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 15);
}

TEST_F(DriveVehicleTest, AVehicleDestroyedUnderThePlayerThrowsItClearHurtAndHandsControlBack) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    oc::VehicleManager* vm = oc::VehicleManager::Instance();
    Enter(car);
    // The Refs and the door's position are taken before the blow, since the car cannot be asked
    // for them once it is gone.
    oc::Ref<oc::Object> carObject = &car.object();
    oc::Ref<VehicleWreckage> wreck = car.wreckage;
    const oc::Vec3 door = car.vehicleComponent->handleTrigger->transform().position();
    const float healthBefore = player->CurrentHealth();
    int ragdolls = 0;
    // Counts only ragdolls raised with a damage record, so the single one expected below must come
    // from a blow.
    player->characterController->onActiveRagdoll.Subscribe([&](const oc::DamageRecord* d) { ragdolls += d != nullptr; });

    oc::DamageRecord blow;
    blow.damageValue = 10000;
    blow.sender = &player->object();
    blow.hitPosition = car.transform().position();
    car.TakeDamage(blow);
    // Raised at once: the player is out before the vehicle goes.
    EXPECT_FALSE(drive->inVehicle);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_LT(glm::distance(player->transform().position(), door + oc::Vec3(0, 0.5f, 0)), 1e-3f);
    // The player loses a fixed 200, not the 10000 dealt to the car.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), healthBefore - 200);
    EXPECT_EQ(ragdolls, 1);
    EXPECT_FALSE(vm->drivingControls->activeSelf());
    EXPECT_FALSE(vm->getInButton->activeSelf());
    EXPECT_TRUE(vm->characterControls->activeSelf());
    EXPECT_FALSE(drive->canEnter);
    EXPECT_EQ(engine.prefs().GetInt("VEHICLE_DESTROYED"), 1);

    // The car goes within these steps. Its wreck must have been detached from it by then, or it
    // would be destroyed along with its parent.
    Steps(2);
    EXPECT_FALSE(carObject) << "a destroyed vehicle is not pooled";
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->object().activeInHierarchy());
    EXPECT_EQ(wreck->transform().parent(), nullptr);
    StepSeconds(10.5);
    EXPECT_FALSE(wreck) << "the wreck outlives the vehicle by 10 s";
    // A press now does nothing: there is no vehicle.
    PressInteract();
    EXPECT_FALSE(drive->inVehicle);
}

TEST_F(DriveVehicleTest, ACarDrivenByItsControlsMovesSteersAndStopsInTheCity) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    auto* physics = car.GetComponent<oc::CarControl>();
    auto* link = car.GetComponent<VehicleDriverLink>();
    // Parked with nobody in it, the throttle key does nothing and the engine is silent.
    input().SetKey("w", true);
    StepSeconds(1);
    input().SetKey("w", false);
    EXPECT_LT(physics->speed, 0.05f);
    EXPECT_TRUE(physics->engineSound->mute);

    Enter(car);
    const oc::Vec3 start = car.transform().position();
    const oc::Vec3 ahead = car.transform().forward();
    input().SetKey("w", true);
    StepSeconds(3);
    // Projected on the heading at the start, so only movement along that line counts and sideways
    // drift adds nothing.
    const float travelled = glm::dot(car.transform().position() - start, ahead);
    EXPECT_GT(travelled, 10) << "3 s of full throttle";
    EXPECT_GT(physics->speed, 8);
    // The link reports the physics speed times 2.7: a speed of 10 reads as 27.
    EXPECT_NEAR(link->vehicleSpeed, physics->speed * 2.7f, 0.01f);
    EXPECT_FALSE(physics->engineSound->mute);
    EXPECT_GE(physics->currentGear, 2);
    EXPECT_EQ(player->transform().parent(), &car.vehicleComponent->sitPoint->transform()) << "the player rides along";

    // Toward the road's centre: the car is parked at the right-hand kerb.
    const float yaw = YawOf(car.transform());
    input().SetKey("a", true);
    StepSeconds(0.7);
    input().SetKey("a", false);
    input().SetKey("w", false);
    EXPECT_GT(AngleGap(YawOf(car.transform()), yaw), 10) << "steering turns the car";

    // Held until the car stands (at most 2.5 s): held on, the same key reverses.
    input().SetKey("s", true);
    // The loop ends as soon as the forward speed falls to 0.5. Its 75 steps are the 2.5 s limit at
    // 30 steps a second.
    for (int i = 0; i < 75 && physics->forwardSpeed > 0.5f; ++i) Steps(1);
    input().SetKey("s", false);
    Steps(2);
    EXPECT_LT(std::abs(physics->forwardSpeed), 1.5f) << "the brake stops it before it reverses far";
}

TEST_F(DriveVehicleTest, TrafficDrivesFromTheDriversOutputs) {
    ExtraVehicleControl& car = Vehicle("ParkedCar01");
    auto* physics = car.GetComponent<oc::CarControl>();
    AIVehicle& ai = *car.AIControl;
    ai.setVehicleStatus(VehicleStatus::AI);
    ai.AIAccel = 1.0f / 50;
    // Neither key is released in this test, so every later check also shows that the keyboard has
    // no say while the player is not driving. A steering angle of 0 with "d" held is the direct
    // proof.
    input().SetKey("w", true);  // not the traffic driver's input
    input().SetKey("d", true);
    StepSeconds(2);
    EXPECT_GT(physics->forwardSpeed, 2);
    EXPECT_NEAR(physics->steerAngle, 0, 1e-3);
    ai.AIBrake = true;
    ai.AIAccel = 0;
    StepSeconds(1.5);
    EXPECT_LT(physics->speed, 0.1f);
    // In EmptyOn the traffic outputs are ignored as well: full AIAccel without the brake must not
    // move the car. The engine stays audible, unlike in EmptyOff, where it is muted.
    ai.setVehicleStatus(VehicleStatus::EmptyOn);
    ai.AIAccel = 1;
    ai.AIBrake = false;
    StepSeconds(1);
    EXPECT_LT(physics->speed, 0.1f) << "left running, nobody drives it";
    EXPECT_FALSE(physics->engineSound->mute);
}

}  // namespace
