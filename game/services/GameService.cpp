/*
 * Brings up the analytics and remote configuration clients in steps. OnStart asks for the
 * dependency check, whose callback only records the result in servicesReady; a routine polls that
 * value each frame and calls StartClients when it turns Done. The initialized flag is kept per
 * engine rather than per object, so static callers can read it without an instance.
 */
#include "game/services/GameService.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/services/KestrelRemoteConfig.h"
#include "game/services/RemoteKeys.h"
#include "platform/services/Services.h"

OC_REGISTER_COMPONENT(GameService)

namespace {
struct ClassState {
    bool servicesInitialized = false;
};
ClassState& S() { return oc::Engine::Current().statics<ClassState>(); }

// Counts from 1: 1 February is 31 days after 1 January, so it gives 32.
int DayOfYear(const oc::CivilDate& d) {
    return static_cast<int>(d.DayNumber() - oc::CivilDate{d.year, 1, 1}.DayNumber()) + 1;
}
}  // namespace

bool GameService::ServicesInitialized() { return S().servicesInitialized; }
void GameService::SetServicesInitialized(bool value) { S().servicesInitialized = value; }

// Tries the singleton slot first and searches the world only when that is empty, passing over
// copies marked isDestroy. Null means no usable copy exists.
GameService* GameService::Existing() {
    auto& slot = oc::Engine::Current().singletonSlot<GameService>();
    if (auto* s = static_cast<GameService*>(slot.instance.get())) return s;
    // Asked on every analytics line: the search's list is kept.
    static std::vector<GameService*> found;
    oc::Engine::Current().world().FindObjectsOfType(found);
    for (GameService* s : found)
        if (!s->isDestroy) return s;
    return nullptr;
}
void GameService::OnAwake() {
    // Only a root object is kept; a copy under a parent shares its parent's lifetime.
    if (!isDestroy && !transform().parent()) engine().world().DontDestroyOnLoad(&object());
}

void GameService::OnStart() {
    try {
        oc::Services::Instance().dependencies().CheckAndFixDependenciesAsync(
            [self = oc::Ref<GameService>(this)](oc::DependencyStatus status) {
                // The answer may come after this component is gone.
                if (!self) return;
                if (status == oc::DependencyStatus::Available) {
                    self->servicesReady = VerifyServices::Done;
                } else {
                    self->servicesReady = VerifyServices::Error;
                    oc::Log::Error("Could not resolve all service dependencies: {}", oc::DependencyStatusName(status));
                }
            });
    } catch (const std::exception& e) {
        servicesReady = VerifyServices::Error;
        oc::Log::Error("The service dependency check failed: {}", e.what());
    }
    // Started even after a failed check; the routine then ends without starting the clients.
    StartRoutine(WaitForDependencies());
}

oc::Routine GameService::WaitForDependencies() {
    while (servicesReady == VerifyServices::Verifying) co_await oc::NextFrame();
    if (servicesReady == VerifyServices::Done) StartClients();
}

void GameService::StartClients() {
    try {
        // Raised before the start calls, so Analytics calls made during them pass the guard; the
        // catch block lowers it again.
        SetServicesInitialized(true);
        KestrelRemoteConfig::RemoteConfigInit();
        KestrelRemoteConfig::FetchData();
        auto& analytics = oc::Services::Instance().analytics();
        analytics.SetCollectionEnabled(true);
        analytics.SetUserProperty(RemoteKeys::kUserPropertyLastLogin,
                                  std::to_string(DayOfYear(engine().time().wallClock().Today())));
        analytics.SetUserProperty(RemoteKeys::kUserPropertyAppVersion, RemoteKeys::kAppVersion);
        analytics.SetInactivityTimeout(30 * 60);
        oc::Log::Info("Analytics and remote configuration clients started");
    } catch (const std::exception& e) {
        oc::Log::Error("Starting the analytics and remote configuration clients failed: {}", e.what());
        SetServicesInitialized(false);
        IsLoadRemoteConfigSucces = true;
    }
}

void GameService::RaiseInitDoneNextFrame() {
    // On an inactive object the event is dropped, not postponed.
    if (object().activeInHierarchy()) StartRoutine(RaiseInitDone());
}

oc::Routine GameService::RaiseInitDone() {
    co_await oc::NextFrame();
    ActionInitServicesDone.Raise();
}
