/*
 * Releases and scatters a wreck that has been waiting hidden. Active sets released_, which OnStart
 * reads, so a start that comes after the release leaves the wreck showing.
 */
#include "game/vehicles/VehicleWreckage.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

OC_REGISTER_COMPONENT(VehicleWreckage)

void VehicleWreckage::DeclareFields(oc::Fields<VehicleWreckage>& f) { f.Add("oldParent", &VehicleWreckage::oldParent); }

void VehicleWreckage::OnStart() {
    // A wreck that is first shown by Active starts then; it must not hide itself again.
    if (!released_) object().SetActive(false);
}

void VehicleWreckage::Active(const oc::Vec3& point) {
    released_ = true;
    transform().SetParent(nullptr, true);
    object().SetActive(true);
    // Only x and z come from point; the height is the wreck's own.
    const oc::Vec3 centre{point.x, transform().position().y, point.z};
    for (oc::Rigidbody* b : object().GetComponentsInChildren<oc::Rigidbody>(true)) {
        b->AddExplosionForce(10, centre, 20, 0, oc::ForceMode::VelocityChange);
        b->angularVelocity() = oc::Vec3(0);
        b->AddTorque({5, 5, 2}, oc::ForceMode::VelocityChange);
        // Nested pieces become direct children of the wreck, so destroying it below takes them
        // too.
        if (&b->object() != &object()) b->transform().SetParent(&transform(), true);
    }
    engine().world().Destroy(&object(), kLifetime);
}
