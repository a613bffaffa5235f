#pragma once
// The wreck of a vehicle: a hidden, pre-built child that is released and blown apart where
// the vehicle was destroyed, and removed 10 s later.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class VehicleWreckage : public oc::Component {
    OC_COMPONENT(VehicleWreckage)
public:
    static constexpr double kLifetime = 10;  // seconds of game time

    oc::Ref<oc::Object> oldParent;  // kept for the designers' data; unused

    static void DeclareFields(oc::Fields<VehicleWreckage>& f);

    // Waits hidden inside the vehicle (unless it was already released).
    void OnStart() override;
    // Unparents the wreck, shows it and pushes every piece away from point (metres, world).
    void Active(const oc::Vec3& point);
    bool released() const { return released_; }

private:
    bool released_ = false;
};
