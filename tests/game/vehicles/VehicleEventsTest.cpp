/*
 * Instantiates a car from the content and checks which events it raises when its driver is removed
 * and when it goes back to the spawner. The first test records the events as strings in the order
 * they arrive; the second lets the registry and the law enforcer react to them and reads their
 * counters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/population/AIContoller.h"
#include "game/population/LawEnforcer.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"
#include "game/vehicles/VehicleEvents.h"
#include "support/ContentConfig.h"

namespace {

// A traffic car of the game's own template, alone: no registry, no police.
struct VehicleEventsTest : ::testing::Test {
    oc::Engine engine{oc::test::ContentConfig()};
    std::vector<std::string> heard;

    ExtraVehicleControl& Car() {
        oc::Object* car = engine.assets().Instantiate("Vehicles/PfCar01");
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_NE(car, nullptr);
        engine.Step(1.0 / 30);
        return *car->GetComponent<ExtraVehicleControl>();
    }
    void Listen() {
        VehicleEvents& e = VehicleEvents::Get();
        e.Enabled.Subscribe([this](ExtraVehicleControl&) { heard.push_back("enabled"); });
        e.Disabled.Subscribe([this](ExtraVehicleControl&) { heard.push_back("disabled"); });
        e.Recycled.Subscribe([this](ExtraVehicleControl&) { heard.push_back("recycled"); });
        // The thief may be null, as when a seat is emptied without naming anyone, so the name is
        // read only when there is one.
        e.Stolen.Subscribe([this](VehicleComponent&, oc::Object* thief) { heard.push_back(thief ? "stolen by " + thief->name() : "stolen"); });
    }
};

TEST_F(VehicleEventsTest, ATrafficCarRaisesItsEventsWithNobodyListeningOrWithoutThePolice) {
    ExtraVehicleControl& quiet = Car();
    quiet.vehicleComponent->EmptyDriverSeat();  // nobody listens: nothing to do, nothing breaks
    quiet.ReturnToSpawner();

    Listen();
    ExtraVehicleControl& car = Car();
    oc::Object* thief = engine.world().CreateObject("Thief");
    car.vehicleComponent->EmptyDriverSeat(thief);
    car.vehicleComponent->EmptyDriverSeat(thief);  // the seat is empty now
    car.ReturnToSpawner();
    // The first car is missing because Listen came after it. The second EmptyDriverSeat adds no
    // entry, and recycled is raised before the car is disabled.
    EXPECT_EQ(heard, (std::vector<std::string>{"enabled", "stolen by Thief", "recycled", "disabled"}));
}

TEST_F(VehicleEventsTest, TheRegistryCountsAndCachesAndTheEnforcerScoresThroughTheEvents) {
    AIContoller* registry = engine.world().CreateObject("Population")->AddComponent<AIContoller>();
    LawEnforcer* law = engine.world().CreateObject("Law")->AddComponent<LawEnforcer>();
    // Disabling stops its update but not its listening: the score below still arrives through the
    // event.
    law->SetEnabled(false);  // no drain
    law->SetArrestGauge(0);
    // Created after the registry, which counts the car by its Enabled event.
    ExtraVehicleControl& car = Car();
    EXPECT_EQ(registry->currentVehicles(), 1);
    car.vehicleComponent->EmptyDriverSeat();
    EXPECT_FLOAT_EQ(law->ArrestGauge(), LawEnforcer::kDriverArrestPoints);
    car.ReturnToSpawner();
    EXPECT_EQ(registry->currentVehicles(), 0);
    EXPECT_EQ(registry->PopCachedVehicle(), &car);

    // Destroyed at once and not at the end of a frame, so both have unsubscribed before the car is
    // enabled again.
    engine.world().DestroyImmediate(&law->object());
    engine.world().DestroyImmediate(&registry->object());
    car.object().SetActive(true);  // listeners gone: nobody is called
    EXPECT_EQ(VehicleEvents::Get().Enabled.empty(), true);
}

}  // namespace
