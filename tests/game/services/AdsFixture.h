#pragma once
// An engine with the game's content and services whose local ad network answers fast and
// plays each full-screen ad for two real seconds, plus helpers to start the ad manager, a
// stage with its HUD and ad pacing, and to run frames.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/services/AdManager.h"
#include "game/services/AdsUIControl.h"
#include "game/services/GameService.h"
#include "game/services/MediationController.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/LocalAttributionSdk.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

namespace adstest {

using KestrelTeam::Sdk::Services::Ads::AdManager;

class AdsFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    oc::test::TempDir dir;
    std::unique_ptr<oc::Engine> engine;
    oc::ServiceSettings settings;

    // Builds the engine and installs the services with the content's settings, adjusted.
    void Start(const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        engine.reset();  // a test may start over
        engine = std::make_unique<oc::Engine>(oc::test::ContentConfig(dir / "data"));
        settings = oc::Services::SettingsFromContent(*engine);
        settings.ads.loadLatencySeconds = 0.2;
        settings.ads.initLatencySeconds = 0.1;
        settings.ads.showSeconds = 2;
        settings.remoteConfig.serverFile = (dir / "no_server.json").string();
        if (adjust) adjust(settings);
        oc::Services::Install(*engine, settings);
    }
    // Analytics runs (the service object exists and reports the clients started).
    void StartAnalytics() {
        engine->world().CreateObject("Service")->AddComponent<GameService>();
        GameService::SetServicesInitialized(true);
    }
    // The ad manager from its template, started, with its first loads done.
    AdManager* StartAds(double settleSeconds = 3) {
        engine->assets().Instantiate("Prefab/Ads/PfAdManager");
        AdManager* ads = AdManager::Instance();
        EXPECT_NE(ads, nullptr);
        if (!ads) return nullptr;
        ads->Init();
        Seconds(settleSeconds);
        return ads;
    }
    MediationController* Mediation() {
        return AdManager::Instance() ? dynamic_cast<MediationController*>(AdManager::Instance()->Mediation.get())
                                     : nullptr;
    }
    // A stage with a HUD root and the ad pacing from its template.
    AdsUIControl* StartStage() {
        oc::World& w = engine->world();
        stage = w.CreateObject("Stage")->AddComponent<ExtraStageManager>();
        oc::Object* hud = w.CreateObject("HUD");
        hudRoot = hud->AddComponent<UIControl>();
        stage->UIControl = hudRoot;
        engine->assets().Instantiate("Prefab/Ads/PfAdsUI", &hud->transform());
        Frames(1);
        return AdsUIControl::Instance();
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    void Seconds(double s, double dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    oc::LocalAdNetwork& network() { return *oc::Services::Instance().localAds(); }
    oc::LocalAnalyticsClient& analytics() { return *oc::Services::Instance().localAnalytics(); }
    oc::LocalAttributionSdk& attribution() { return *oc::Services::Instance().localAttribution(); }
    int Shows(oc::AdFormat format, const std::string& placement = "*") {
        int n = 0;
        for (const auto& s : network().shows())
            if (s.format == format && (placement == "*" || s.placement == placement)) ++n;
        return n;
    }
    bool Logged(const std::string& s) { return engine->log().Contains(s); }

    ExtraStageManager* stage = nullptr;
    UIControl* hudRoot = nullptr;
};

}  // namespace adstest
