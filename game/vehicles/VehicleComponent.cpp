/*
 * Finds the driver in a vehicle's seat and gets it out, either thrown clear as a loose body or
 * simply deleted. The seat's first child is taken as the driver.
 */
#include "game/vehicles/VehicleComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/VehicleEvents.h"

OC_REGISTER_COMPONENT(VehicleComponent)

void VehicleComponent::DeclareFields(oc::Fields<VehicleComponent>& f) {
    f.Add("handleTrigger", &VehicleComponent::handleTrigger);
    f.Add("sitPoint", &VehicleComponent::sitPoint);
    f.Add("cameraViewSetting", &VehicleComponent::cameraViewSetting);
}

oc::Object* VehicleComponent::SeatedDriver() const {
    oc::Object* seat = sitPoint.get();
    if (!seat || seat->transform().childCount() == 0) return nullptr;
    oc::Object* first = &seat->transform().GetChild(0)->object();
    // The player seated there is not a civilian to throw out.
    return first->CompareTag("Player") ? nullptr : first;
}

void VehicleComponent::EmptyDriverSeat(oc::Object* thief) {
    // An empty seat leaves the driver recorded earlier in place, and that one is thrown out
    // instead.
    if (oc::Object* d = SeatedDriver()) driver = d;
    oc::Object* d = driver.get();
    if (!d) return;
    if (oc::Object* h = handleTrigger.get())
        d->transform().SetPositionAndRotation(h->transform().position(), h->transform().rotation());
    // Listeners are called while the driver is still attached and its bodies are not yet released.
    if (VehicleEvents& e = VehicleEvents::Get(); !e.Stolen.empty()) e.Stolen.Raise(*this, thief);
    for (oc::Rigidbody* b : d->GetComponentsInChildren<oc::Rigidbody>(true)) {
        // A kinematic body ignores forces, so it is released before the push.
        b->isKinematic() = false;
        b->useGravity() = true;
        b->AddExplosionForce(10, transform().position(), 5, -1, oc::ForceMode::VelocityChange);
    }
    for (oc::Collider* c : d->GetComponentsInChildren<oc::Collider>(true)) c->SetEnabled(true);
    // Detached so that it does not vanish with the vehicle.
    d->transform().SetParent(nullptr, true);
    engine().world().Destroy(d, kDriverLifetime);
    // A second call on an empty seat now ends at the null check.
    driver = nullptr;
}

// Raises no Stolen event, and leaves a seated player alone.
void VehicleComponent::RemoveDriver() {
    oc::Object* d = SeatedDriver();
    if (!d) return;
    engine().world().Destroy(d);
    d->transform().SetParent(nullptr, true);
    driver = nullptr;
}
