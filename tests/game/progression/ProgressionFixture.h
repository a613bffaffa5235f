#pragma once
// The game's content and services with a local ad network whose videos play for two real
// seconds and pay, analytics running, and the menu scene or a stage to test the progression
// screens in.

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/ProfileFixture.h"
#include "game/services/AdsFixture.h"

namespace progressiontest {

class ProgressionFixture : public adstest::AdsFixture {
protected:
    // Services and the profile, then the scene (when named), then analytics and the ad manager
    // (their objects belong to that scene). prepare runs on the profile before the scene.
    void StartServices(const std::string& scene, const std::function<void(ExtraDataManager&)>& prepare = {}) {
        Start();
        engine->system<oc::InputSystem>()->SetScreenSize(1920, 1080);
        if (prepare) prepare(*ExtraDataManager::Instance());
        if (!scene.empty()) {
            engine->scenes().LoadScene(scene);
            Frames(2);
        }
        StartAnalytics();
        StartAds();
    }
    // A rewarded video that plays to its end.
    void WatchVideo() { Seconds(3); }

    // A stage with a stand-in player and the game's HUD (run for a frame).
    void StartStageWithHud() {
        oc::World& w = engine->world();
        stage = w.CreateObject("Stage")->AddComponent<ExtraStageManager>();
        player = w.CreateObject("Player")->AddComponent<FakeStagePlayer>();
        stage->player = player;
        hud = engine->assets().Instantiate("Prefab/UI/HUD");
        Frames(1);
    }

    ExtraDataManager& Profile() { return *ExtraDataManager::Instance(); }
    ExtraResourceManager& Registry() { return *ExtraResourceManager::Instance(); }
    FakeStagePlayer* player = nullptr;
    oc::Object* hud = nullptr;
    std::string SaveText() { return oc::ReadWholeFile(Profile().SaveFilePath()).value_or(""); }
};

}  // namespace progressiontest
