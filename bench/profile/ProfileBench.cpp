// SaveGame and LoadGame on a large profile: 20 daily quests, 50 unlocks, 10 scenes of gems,
// 10 travel pairs.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "game/core/ExtraDataManager.h"

namespace {

// Owns a private data directory and the engine that works in it. Each benchmark builds its own, so
// no run sees files changed by another.
struct LargeProfile {
    std::filesystem::path dir;
    std::unique_ptr<oc::Engine> engine;
    ExtraDataManager* profile = nullptr;

    LargeProfile() {
        // The process id keeps runs at the same time apart. The directory is then cleared, since
        // an earlier process may have had the same id.
        dir = std::filesystem::temp_directory_path() / ("overcity_bench_profile_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        oc::EngineConfig c;
        c.dataDir = dir;
        c.contentDir = OVERCITY_CONTENT_DIR;
        c.stderrLevel = oc::LogLevel::Error;
        engine = std::make_unique<oc::Engine>(c);
        // Must be the same day as the GemDate string written at the end, or the gem lists would be
        // dropped on load.
        engine->time().wallClock().SetToday({2026, 12, 23});
        profile = ExtraDataManager::Instance();
        // The values vary with the index: quest 7 gets 12, 700, 1 and false after its two strings.
        for (int i = 0; i < 20; ++i)
            profile->currentDailyQuests.push_back({"STAT_" + std::to_string(i), "Daily quest number " + std::to_string(i),
                                                   5 + i, 100 * i, i % 3, i % 2 == 0});
        for (int i = 0; i < 50; ++i) profile->SetUnlockStatus("Item_" + std::to_string(i), i % 7);
        for (int s = 0; s < 10; ++s)
            profile->gemInMap["Scene_" + std::to_string(s)] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        for (int p = 0; p < 10; ++p)
            profile->SetAdjoinPointCurrency({"Map_" + std::to_string(p), "Map_" + std::to_string(p + 1)}, 10 * p);
        for (WeaponSkinType t : kAllWeaponSkinTypes) profile->GetWeaponSkin(t);
        profile->SetMoney(123456);
        // Saved once here so that BM_LoadGame has a file to read and BM_SaveDataText can copy
        // lastSave.
        profile->SaveGame();
        // LoadGame keeps the gem lists only on the day they were rolled.
        engine->prefs().SetString("GemDate", "2026-12-23");
    }
    ~LargeProfile() {
        // The engine goes first, while its data directory still exists. Left to member
        // destruction, it would shut down after the removal and could write files there again.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveGame(benchmark::State& state) {
    LargeProfile p;
    for (auto _ : state) benchmark::DoNotOptimize(p.profile->SaveGame());
    // Read while p is alive, because its destructor deletes the file.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.profile->SaveFilePath()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
    LargeProfile p;
    for (auto _ : state) {
        p.profile->LoadGame(false);
        benchmark::DoNotOptimize(p.profile->lastSave);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

// The text alone, without the file system: serialise and parse.
void BM_SaveDataText(benchmark::State& state) {
    LargeProfile p;
    // A copy, so the loop works on fixed data apart from the profile.
    const SaveData record = *p.profile->lastSave;
    for (auto _ : state) {
        // Each iteration is a full round trip: the text just written is the text parsed, and the
        // time covers both.
        std::string text = SaveDataToText(record);
        benchmark::DoNotOptimize(SaveDataFromText(text));
    }
}
BENCHMARK(BM_SaveDataText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
