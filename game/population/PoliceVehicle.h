#pragma once
// A police car, beside the car's ExtraVehicleControl. Sent after the player, it claims the
// car's traffic driver, drives boosted (throttle × 1.5, steering × 3) toward the target node
// and, once within 15 m of the node or 10 m of the player (or at the node), stops, becomes an
// ordinary parked car and lets its officers out through the fight step among its children.
// A player who takes it while it still is a police unit raises the gauge by 20.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "game/vehicles/VehicleStatus.h"

namespace oc {
class Rigidbody;
}
class AIVehicle;
class ExtraVehicleControl;
class FightQuestPoint;
class Node;

class PoliceVehicle : public oc::Component {
    OC_COMPONENT(PoliceVehicle)
public:
    static constexpr int id = 1;  // the police's claim on the traffic driver
    static constexpr float kForwardBoost = 1.5f, kSteerBoost = 3;
    static constexpr float kNodeReach = 15, kPlayerReach = 10;  // metres
    static constexpr double kCheckSeconds = 0.05, kStopDelay = 0.5, kStopSeconds = 0.5;
    static constexpr float kParkedClearDistance = 100;
    static constexpr float kStolenArrestPoints = 20;

    oc::Ref<ExtraVehicleControl> vehicleControl;
    bool moving = false;  // the chase boost is applied
    bool active = true;   // still a police unit
    oc::Ref<oc::Rigidbody> rbody;
    oc::Ref<FightQuestPoint> spawner;  // lets the officers out

    static void DeclareFields(oc::Fields<PoliceVehicle>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Chase(Node* node);
    void EndChase();
    void DeliverJustice();
    bool checking() const { return IsRoutineRunning(checkTarget_); }

private:
    AIVehicle* Driver() const;
    void OnStatusChanged(VehicleStatus status);
    oc::Routine CheckTarget();

    oc::RoutineHandle checkTarget_;
};
