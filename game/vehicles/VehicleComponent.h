#pragma once
// The parts of a vehicle the driver needs: the spot beside the door where a character gets in
// and out (an ejected driver is put there too), the seat with the civilian driver model as its
// first child when traffic drives it, and the vehicle camera's framing. CarComponents and
// BikeComponents are the two kinds.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicles/CameraViewSetting.h"

class VehicleComponent : public oc::Component {
    OC_COMPONENT(VehicleComponent)
public:
    static constexpr double kDriverLifetime = 10;  // seconds of game time an ejected driver lies there

    oc::Ref<oc::Object> handleTrigger;
    oc::Ref<oc::Object> sitPoint;
    CameraViewSetting cameraViewSetting;
    oc::Ref<oc::Object> driver;  // the civilian driver last found in the seat

    static void DeclareFields(oc::Fields<VehicleComponent>& f);

    // Throws the civilian driver out at the door and raises VehicleEvents::Stolen (the law
    // enforcer adds 15 to the arrest gauge); the model falls as a loose body and goes after
    // 10 s. thief: who takes the vehicle, null when unknown. Nothing happens with an empty seat.
    void EmptyDriverSeat(oc::Object* thief = nullptr);
    // Takes the civilian driver model out of the seat at once (police, quests).
    void RemoveDriver();

private:
    // The seat's first child, unless that is the player sitting there.
    oc::Object* SeatedDriver() const;
};
