/*
 * A quest step that puts an empty vehicle at its own position and waits for the player to take it.
 * Activate makes the vehicle, subscribes to its events and hangs the guide and indicator on it; a
 * change to the Player status completes the step, and the vehicle's destruction fails it.
 * Deactivate takes back the subscriptions and markers but leaves the vehicle in the world, where
 * the player may be driving it.
 */
#include "game/quests/VehicleThiefPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/core/DestroyGameObject.h"
#include "game/population/AIContoller.h"
#include "game/quests/MMapGuide.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/VehicleComponent.h"

OC_REGISTER_COMPONENT(VehicleThiefPoint)

void VehicleThiefPoint::DeclareFields(oc::Fields<VehicleThiefPoint>& f) {
    // Brings in questDescription, so the step's text is read along with its own field.
    f.AddBase<QuestPointBase>();
    f.Add("preferedVehicle", &VehicleThiefPoint::preferedVehicle);
}

void VehicleThiefPoint::Activate() {
    // Must come before vehicle and driver_ are replaced: on a repeated run the old vehicle could
    // otherwise still complete or fail this step.
    Unsubscribe();
    QuestManager* manager = QuestManager::Instance();
    oc::Object* templ = preferedVehicle.get();
    // Without a vehicle of its own, one of the traffic's templates, drawn by the spawner's weights.
    if (AIContoller* traffic = AIContoller::manager(); !templ && manager && traffic && !traffic->vehiclesPrefabs.empty())
        templ = traffic->vehiclesPrefabs.GetRandom().get();
    oc::World& w = engine().world();
    oc::Object* made = templ ? w.Instantiate(*templ) : nullptr;
    vehicle = made ? made->GetComponentInChildren<ExtraVehicleControl>(true) : nullptr;
    if (!vehicle) {
        // Nothing to steal: the step waits, and the line's countdown decides.
        oc::Log::Info("vehicle theft step \"{}\": no vehicle template with an ExtraVehicleControl", object().name());
        // A copy was made before its missing control was noticed, so it is removed again.
        if (made) w.Destroy(made);
        QuestPointBase::Activate();
        return;
    }
    made->transform().SetPositionAndRotation(transform().position() + oc::Vec3(0, kLift, 0), transform().rotation());
    if (auto* clear = made->GetComponentInChildren<DestroyGameObject>(true)) clear->SetEnabled(false);
    // The vehicle to steal stands empty.
    if (manager && manager->removeDriver) manager->removeDriver(*vehicle);
    else if (VehicleComponent* seat = vehicle->vehicleComponent.get()) seat->RemoveDriver();
    vehicle->Destroyed.Subscribe(this, &VehicleThiefPoint::Fail);
    driver_ = made->GetComponentInChildren<AIVehicle>(true);
    if (driver_) {
        // Set before subscribing, so this change is not reported back to the step.
        driver_->setVehicleStatus(VehicleStatus::EmptyOff);
        driver_->StatusChanged.Subscribe(this, &VehicleThiefPoint::VehicleStatusChanged);
    }
    made->SetName(kVehicleName);
    // As a child of the vehicle the guide moves with it; the indicator is attached the same way.
    if (manager && manager->PfMMapGuide)
        guide = w.Instantiate(*manager->PfMMapGuide, &made->transform())->GetComponent<MMapGuide>();
    if (manager && manager->PfQuestIndicator)
        indicator = w.Instantiate(*manager->PfQuestIndicator, &made->transform())->GetComponent<QuestIndicator>();
    QuestPointBase::Activate();
}

void VehicleThiefPoint::VehicleStatusChanged(VehicleStatus status) {
    if (status == VehicleStatus::Player) Complete();
}

// Called on activation, deactivation and destruction, so it has to cope with a vehicle or driver
// that was never found or is already gone.
void VehicleThiefPoint::Unsubscribe() {
    if (vehicle) vehicle->Destroyed.Unsubscribe(this, &VehicleThiefPoint::Fail);
    if (driver_) driver_->StatusChanged.Unsubscribe(this, &VehicleThiefPoint::VehicleStatusChanged);
}

void VehicleThiefPoint::Deactivate() {
    Unsubscribe();
    if (guide) engine().world().Destroy(&guide->object());
    if (indicator) engine().world().Destroy(&indicator->object());
    QuestPointBase::Deactivate();
}

void VehicleThiefPoint::OnDestroy() { Unsubscribe(); }
