/*
 * Keeps the wanted gauge and turns it into police pressure. Vehicle events, the player's fall and
 * outside callers change it through SetArrestGauge, which clamps the value and starts or ends the
 * arrest when zero is crossed. Each frame OnUpdate drains the gauge, shows its level, tops up the
 * force through the spawner and counts down to the next chase order. Officers and cars join
 * through Add and are held as references, so the lists are pruned before they are counted or given
 * orders.
 */
#include "game/population/LawEnforcer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/population/ArrestGauge.h"
#include "game/population/ArrestNotification.h"
#include "game/population/CreateAI.h"
#include "game/population/PoliceOfficer.h"
#include "game/population/PoliceVehicle.h"
#include "game/services/AdsUIControl.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/VehicleEvents.h"
#include "platform/character/AIBehaviour.h"
#include "platform/character/WaypointArea.h"

OC_REGISTER_COMPONENT(LawEnforcer)

namespace {

// A reference reads as null once its object is destroyed. The loops over these lists dereference
// without a check, so pruning has to come first.
template <class T>
void DropRemoved(std::vector<oc::Ref<T>>& list) {
    std::erase_if(list, [](const oc::Ref<T>& r) { return !r; });
}

// A car that parked for good, or that the recycler put away, is no unit any more: counted, it
// would hold the force check at full while no car chases.
void DropIdleCars(std::vector<oc::Ref<PoliceVehicle>>& list) {
    std::erase_if(list, [](const oc::Ref<PoliceVehicle>& v) {
        return !v || !v->active || !v->object().activeInHierarchy();
    });
}

// The stage's player, where the chase orders aim.
oc::Object* StagePlayer() {
    if (!ExtraStageManager::HaveInstance()) return nullptr;
    IStagePlayer* p = ExtraStageManager::Instance()->player.get();
    return p ? &p->PlayerObject() : nullptr;
}

}  // namespace

void LawEnforcer::DeclareFields(oc::Fields<LawEnforcer>& f) {
    f.Add("closestNode", &LawEnforcer::closestNode);
    f.Add("nodeMask", &LawEnforcer::nodeMask);
    f.Add("arrestBehaviour", &LawEnforcer::arrestBehaviour);
    f.Add("normalBehaviour", &LawEnforcer::normalBehaviour);
    f.Add("spawnCD", &LawEnforcer::spawnCD);
    f.Add("policeVehiclePf", &LawEnforcer::policeVehiclePf);
    f.Add("spawner", &LawEnforcer::spawner);
    f.Add("arrestOrderCD", &LawEnforcer::arrestOrderCD);
}

LawEnforcer* LawEnforcer::Instance() { return oc::SceneSingleton<LawEnforcer>::Instance(); }

void LawEnforcer::OnCreate() {
    oc::SceneSingleton<LawEnforcer>::Register(this);
    VehicleEvents& vehicles = VehicleEvents::Get();
    vehicles.Stolen.Subscribe(this, &LawEnforcer::OnVehicleStolen);
    vehicles.HurtByPlayer.Subscribe(this, &LawEnforcer::OnVehicleHurt);
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->playerFell.Subscribe(this, &LawEnforcer::OnPlayerFell);
}

// Takes back the subscriptions made in OnCreate, so no event reaches a destroyed enforcer. The
// stage manager may have gone first, hence the test.
void LawEnforcer::OnDestroy() {
    VehicleEvents& vehicles = VehicleEvents::Get();
    vehicles.Stolen.Unsubscribe(this, &LawEnforcer::OnVehicleStolen);
    vehicles.HurtByPlayer.Unsubscribe(this, &LawEnforcer::OnVehicleHurt);
    if (ExtraStageManager::HaveInstance()) ExtraStageManager::Instance()->playerFell.Unsubscribe(this, &LawEnforcer::OnPlayerFell);
}

void LawEnforcer::OnPlayerFell() { SetArrestGauge(kFallenArrestGauge); }

void LawEnforcer::OnVehicleStolen(VehicleComponent&, oc::Object*) { SetArrestGauge(ArrestGauge() + kDriverArrestPoints); }

void LawEnforcer::OnVehicleHurt(ExtraVehicleControl& vehicle, float share) {
    // The points scale with the damage share: 0.25 on a vehicle with an arrestAmount of 40 adds
    // 10.
    SetArrestGauge(ArrestGauge() + share * vehicle.arrestAmount);
}

void LawEnforcer::OnStart() {
    if (!spawner) spawner = engine().world().FindObjectOfType<CreateAI>();
    if (spawner) waypointArea = spawner->waypointArea;
    if (!closestNode) closestNode = engine().world().FindObjectOfType<Node>();
    nodeBits_ = nodeMask.empty() ? ~0u : engine().layers().GetMask(nodeMask);
    // The gauge the player carried from the previous map.
    if (ExtraDataManager::HaveInstance()) {
        ExtraDataManager* profile = ExtraDataManager::Instance();
        // The value -1 stands for nothing carried over. It is written back after use so the same
        // gauge is not applied again on a later map.
        if (profile->arrestGauge != -1) {
            SetArrestGauge(profile->arrestGauge);
            profile->arrestGauge = -1;
        }
    }
}

// Rounds up, so the first point already gives a star: 1 and 100 are level 1, 101 is level 2, 250
// is level 3. A gauge at or below 0 gives 0 or less, which hides the stars.
int LawEnforcer::Level(float gauge) { return static_cast<int>(std::ceil(gauge / 100)); }

void LawEnforcer::SetArrestGauge(float value) {
    const float v = std::clamp(value, kMinGauge, kMaxGauge);
    const float old = gauge_;
    // Stored before the calls below, so whatever they trigger sees the new value, while old still
    // tells which way it moved.
    gauge_ = v;
    // Only the crossing counts: 0 to 20 starts the arrest, 20 to 50 does nothing more, and 20 to 0
    // ends it.
    if (v > 0 && old <= 0) StartArrest();
    if (v <= 0 && old > 0) EndArrest();
    // Requires a rise, so the steady drain does not bring up the offer. Show applies its own time
    // limit on top.
    if (v > kNotificationGauge && v > old) {
        AdsUIControl* ads = AdsUIControl::Instance();
        oc::Object* offer = ads ? ads->arrestNotification.get() : nullptr;
        if (auto* n = offer ? offer->GetComponent<ArrestNotification>() : nullptr) n->Show();
    }
}

void LawEnforcer::StartArrest() {
    PruneOfficers();
    for (const auto& o : policeOfficerList) o->StartArrest();
    arrestOrderTime = 0;  // the first order goes out on the next frame
}

void LawEnforcer::EndArrest() {
    // A negative time means no orders at all, since OnUpdate reacts only to 0 and to positive
    // values.
    arrestOrderTime = -1;
    PruneOfficers();
    for (const auto& o : policeOfficerList) o->StopArrest();
    DropIdleCars(policeVehicleList);
    for (const auto& v : policeVehicleList) v->EndChase();
}

void LawEnforcer::PruneOfficers() { DropRemoved(policeOfficerList); }

// Looked up as references: a bare pointer against a list of references is ambiguous to clang.
void LawEnforcer::Add(PoliceVehicle* vehicle) {
    const oc::Ref<PoliceVehicle> ref(vehicle);
    // A second entry for the same car would count it twice in CheckForce and give it each order
    // twice.
    if (vehicle && std::find(policeVehicleList.begin(), policeVehicleList.end(), ref) == policeVehicleList.end())
        policeVehicleList.push_back(ref);
}

void LawEnforcer::Add(PoliceOfficer* officer) {
    const oc::Ref<PoliceOfficer> ref(officer);
    if (officer && std::find(policeOfficerList.begin(), policeOfficerList.end(), ref) == policeOfficerList.end())
        policeOfficerList.push_back(ref);
}

void LawEnforcer::OnUpdate() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    // Draining through SetArrestGauge lets the arrest end by itself when the gauge runs down to 0.
    if (gauge_ > kMinGauge) SetArrestGauge(gauge_ - kDrainPerSecond * dt);
    if (spawnCD > 0) spawnCD -= dt;
    const int level = Level(gauge_);
    ShowLevel(level);
    CheckForce(level);
    // The exact comparison with 0 works because StartArrest sets 0 and the countdown below is
    // clamped to it.
    if (arrestOrderTime == 0) {
        Mobilise();
        arrestOrderTime = arrestOrderCD;
    } else if (arrestOrderTime > 0) {
        arrestOrderTime = std::max(0.0f, arrestOrderTime - dt);
    }
}

void LawEnforcer::ShowLevel(int level) {
    const PoliceHudView* hud = StageHud::Police();
    // The :: picks the class, because the plain name is this class's gauge getter.
    if (::ArrestGauge* stars = hud ? hud->stars.get() : nullptr) stars->UpdateLevel(level);
}

void LawEnforcer::CheckForce(int level) {
    if (spawnCD > 0) return;
    // Level 0 or below is treated as 1, so a small force is kept up even when the player is not
    // wanted.
    const int L = std::max(level, 1);
    DropIdleCars(policeVehicleList);
    PruneOfficers();
    // A car counts as two units and an officer as one. At level 3 the target is 6: two cars and
    // one officer make 5, so another car is requested and the next check follows after 6 / 4 = 1.5
    // s.
    const std::size_t force = policeOfficerList.size() + 2 * policeVehicleList.size();
    if (force < static_cast<std::size_t>(2 * L)) {
        if (spawner && policeVehiclePf) spawner->CreateVehicle(policeVehiclePf.get());
        // The wait starts even if the spawner found no free node, and it shortens as the level
        // rises.
        spawnCD = 6.0f / static_cast<float>(L + 1);
    } else {
        spawnCD = kForceCheckSeconds;
    }
}

void LawEnforcer::Mobilise() {
    if (oc::Object* player = StagePlayer()) {
        const oc::Vec3 at = player->transform().position();
        // Trigger colliders are included in this search, unlike in the spawner's ground and
        // clearance tests.
        const int n = oc::Physics::Instance().OverlapSphere(at, kNodeSearchRadius, found_, nodeBits_,
                                                           oc::QueryTriggerInteraction::Collide);
        Node* nearest = nullptr;
        float best = 0;
        for (int i = 0; i < n; ++i) {
            Node* node = found_[static_cast<std::size_t>(i)]->GetComponent<Node>();
            if (!node) continue;
            const float d = glm::distance(node->transform().position(), at);
            // The first node is accepted by the null test, so the starting value of best does not
            // matter.
            if (!nearest || d < best) {
                nearest = node;
                best = d;
            }
        }
        // With no player or no node in range the previous node stays, and the cars are sent there
        // instead.
        if (nearest) closestNode = nearest;
    }
    DropIdleCars(policeVehicleList);
    for (const auto& v : policeVehicleList) v->Chase(closestNode.get());
    PruneOfficers();
}
