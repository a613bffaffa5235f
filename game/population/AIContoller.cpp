#include "game/population/AIContoller.h"

#include "engine/core/Singletons.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/VehicleCamera.h"

OC_REGISTER_COMPONENT(AIContoller)

void AIContoller::DeclareFields(oc::Fields<AIContoller>& f) {
    f.Add("maxVehicles", &AIContoller::maxVehicles);
    f.Add("maxHumans", &AIContoller::maxHumans);
    f.Add("vehicleCamera", &AIContoller::vehicleCamera);
    f.Add("playerCamera", &AIContoller::playerCamera);
    f.Add("vehiclesPrefabs", &AIContoller::vehiclesPrefabs);
    f.Add("humansPrefabs", &AIContoller::humansPrefabs);
    f.Add("player", &AIContoller::player);
}

AIContoller* AIContoller::manager() { return oc::SceneSingleton<AIContoller>::HaveInstance() ? oc::SceneSingleton<AIContoller>::Instance() : nullptr; }

void AIContoller::OnCreate() {
    oc::SceneSingleton<AIContoller>::Register(this);
    vehiclesPrefabs.Init();
    humansPrefabs.Init();
}
