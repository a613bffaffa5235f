#pragma once
// The service object: starts the analytics and remote-configuration clients once per run,
// as soon as the platform reports their dependencies available. Lives in the boot scene
// and survives scene loads.

#include "engine/core/Event.h"
#include "engine/core/Singletons.h"
#include "engine/routines/Routine.h"

enum class VerifyServices { Verifying = 0, Done = 1, Error = 2 };

class GameService : public oc::Singleton<GameService> {
    OC_COMPONENT(GameService)
public:
    static constexpr oc::SingletonAttribute kSingleton{"System/PfGameService", true};

    VerifyServices servicesReady = VerifyServices::Verifying;
    // Set when starting the clients failed (nothing reads it).
    bool IsLoadRemoteConfigSucces = false;
    // Raised on the frame after a remote configuration was activated.
    oc::Event<> ActionInitServicesDone;

    // The clients were started successfully; guards every Analytics call. Class-wide.
    static bool ServicesInitialized();
    static void SetServicesInitialized(bool value);
    // A live service object, without creating one.
    static bool Exists() { return Existing() != nullptr; }
    static GameService* Existing();

    // The boot scene's copy is kept across scene loads, so the game's analytics calls find it.
    void OnAwake() override;
    void OnStart() override;
    void RaiseInitDoneNextFrame();

private:
    oc::Routine WaitForDependencies();
    oc::Routine RaiseInitDone();
    void StartClients();
};
