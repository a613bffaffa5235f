/*
 * Turns a patrolling traffic car into a chasing one and, at the end, into a parked car with its
 * officers out. Chase claims the driver and starts CheckTarget, a routine that polls distances
 * until the car is close enough. Both that routine and the driver's NodeReached event lead to
 * DeliverJustice, and the active flag lets only the first of them through. EndChase is the shared
 * way out, used on arrival and on theft, and it undoes what Chase applied.
 */
#include "game/population/PoliceVehicle.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraStageManager.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/FightQuestPoint.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/VehicleComponent.h"

OC_REGISTER_COMPONENT(PoliceVehicle)

void PoliceVehicle::DeclareFields(oc::Fields<PoliceVehicle>& f) { f.Add("active", &PoliceVehicle::active); }

void PoliceVehicle::OnCreate() {
    vehicleControl = GetComponent<ExtraVehicleControl>();
    rbody = GetComponent<oc::Rigidbody>();
    spawner = GetComponentInChildren<FightQuestPoint>(true);
    if (spawner) spawner->justSpawn = true;
    else oc::Log::Warning("police car \"{}\" has no fight step to let its officers out", object().name());
    if (AIVehicle* ai = GetComponent<AIVehicle>()) ai->StatusChanged.Subscribe(this, &PoliceVehicle::OnStatusChanged);
}

void PoliceVehicle::OnStart() {
    // A stage without an enforcer leaves the car unregistered, so no chase order reaches it from
    // there.
    if (LawEnforcer* law = LawEnforcer::Instance()) law->Add(this);
}

void PoliceVehicle::OnDestroy() {
    if (AIVehicle* ai = GetComponent<AIVehicle>()) ai->StatusChanged.Unsubscribe(this, &PoliceVehicle::OnStatusChanged);
}

AIVehicle* PoliceVehicle::Driver() const {
    ExtraVehicleControl* v = vehicleControl.get();
    return v ? v->AIControl.get() : nullptr;
}

// Theft ends the unit without delivering: the chase is undone first, so the player gets the car
// with its normal throttle and steering. The flag drops before the gauge rises, because a rising
// gauge can start an arrest and chase orders go to active cars.
void PoliceVehicle::OnStatusChanged(VehicleStatus status) {
    if (status != VehicleStatus::Player || !active) return;
    // The player stole a police car; it is no unit any more and must not deliver under them.
    EndChase();
    active = false;
    if (LawEnforcer* law = LawEnforcer::Instance()) law->SetArrestGauge(law->ArrestGauge() + kStolenArrestPoints);
}

// Orders repeat while the player is wanted, so the moving flag keeps the boost from compounding: a
// steerSpeed of 2 becomes 6 on the first order and stays 6 on the next, where a second
// multiplication would give 18. The node itself is passed on with every order.
void PoliceVehicle::Chase(Node* node) {
    AIVehicle* ai = Driver();
    if (ai && ai->MoveToNode(node, id) && !moving) {
        ai->forwardSpeed *= kForwardBoost;
        ai->steerSpeed *= kSteerBoost;
        ai->NodeReached.Subscribe(this, &PoliceVehicle::DeliverJustice);
        moving = true;
    }
    // Started even when the driver refuses the claim, and left running when a repeated order
    // arrives.
    if (!IsRoutineRunning(checkTarget_)) checkTarget_ = StartRoutine(CheckTarget());
}

oc::Routine PoliceVehicle::CheckTarget() {
    for (;;) {
        co_await oc::WaitSeconds(kCheckSeconds);
        const oc::Vec3 here = transform().position();
        LawEnforcer* law = LawEnforcer::Instance();
        // Reads the enforcer's current node on every pass, not the one given to Chase, so the goal
        // follows later orders. A car 12 m from that node stops even if the player is still 40 m
        // away.
        Node* node = law ? law->closestNode.get() : nullptr;
        bool close = node && glm::distance(here, node->transform().position()) <= kNodeReach;
        if (!close && ExtraStageManager::HaveInstance())
            if (IStagePlayer* p = ExtraStageManager::Instance()->player.get())
                close = glm::distance(here, p->PlayerObject().transform().position()) <= kPlayerReach;
        if (close) break;
    }
    co_await oc::WaitSeconds(kStopDelay);
    checkTarget_ = {};  // delivering stops the routine that is running here
    DeliverJustice();
}

// Can be called with no chase running: the moving flag guards the division, so speeds that were
// never boosted are not reduced.
void PoliceVehicle::EndChase() {
    AIVehicle* ai = Driver();
    if (moving) {
        if (ai) {
            ai->forwardSpeed /= kForwardBoost;
            ai->steerSpeed /= kSteerBoost;
        }
        moving = false;
    }
    if (IsRoutineRunning(checkTarget_)) StopRoutine(checkTarget_);
    checkTarget_ = {};
    if (ai) ai->StopCustomAI(id);
}

// The chase is undone before the status changes to EmptyOff and the driver is removed, while the
// driver can still be reached to get its speeds back.
void PoliceVehicle::DeliverJustice() {
    if (!active) return;  // delivered once only
    EndChase();
    active = false;
    if (FightQuestPoint* step = spawner.get()) step->Activate();
    if (AIVehicle* ai = Driver()) ai->setVehicleStatus(VehicleStatus::EmptyOff);
    ExtraVehicleControl* v = vehicleControl.get();
    if (VehicleComponent* seat = v ? v->vehicleComponent.get() : nullptr) seat->RemoveDriver();
    if (DestroyGameObject* clear = v ? v->spawnClear.get() : nullptr) clear->clearDistance = kParkedClearDistance;
    if (rbody) {
        // The car rolls to a halt rather than freezing on the spot.
        const oc::Ref<oc::Rigidbody> body = rbody;
        // The tween holds only a handle to the body, not this component, and checks it at each
        // read and write, since the car may be destroyed within the half second.
        oc::Tweens::To<oc::Vec3>([body] { return body ? body->velocity() : oc::Vec3(0); },
                                 [body](const oc::Vec3& v) {
                                     if (body) body->velocity() = v;
                                 },
                                 oc::Vec3(0), kStopSeconds, body.get());
    }
}
