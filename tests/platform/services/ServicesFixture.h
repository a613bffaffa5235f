#pragma once
// A fresh engine with the services installed, in a data folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "platform/services/Services.h"

namespace oc::testing {

inline std::filesystem::path FreshDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("oc_services_") + tag + "_" + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class ServicesTest : public ::testing::Test {
protected:
    // Settings every test starts from: a server file in the test's folder, fixed clock,
    // configured ad units, short latencies.
    static ServiceSettings BaseSettings(const std::filesystem::path& dir) {
        ServiceSettings s;
        s.remoteConfig.serverFile = (dir / "server.json").string();
        s.remoteConfig.latencyFrames = 3;
        s.remoteConfig.clockStart = 1800000000;  // 2027-01-15 08:00:00 UTC
        s.ads.sdkKey = "test-key";
        s.ads.interstitialAdUnitId = "00000000000000a1";
        s.ads.rewardedAdUnitId = "00000000000000b2";
        s.ads.appOpenAdUnitId = "00000000000000c3";
        s.ads.bannerAdUnitId = "00000000000000d4";
        s.ads.loadLatencySeconds = 0.5;
        s.ads.initLatencySeconds = 0.2;
        s.ads.showSeconds = 2.0;
        return s;
    }

    void SetUp() override {
        dir = FreshDir("data");
        Start(BaseSettings(dir));
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    // A new engine on the same data folder (a new launch of the game).
    void Start(ServiceSettings settings, std::uint32_t seed = 7) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{seed, dir, {}});
        services = &Services::Install(*engine, std::move(settings));
    }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) engine->Step(seconds);
    }
    std::int64_t frame() const { return engine->time().frameCount(); }
    std::filesystem::path serverFile() const { return dir / "server.json"; }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    Services* services = nullptr;
};

}  // namespace oc::testing
