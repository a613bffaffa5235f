#pragma once
// What the session benchmarks share: a headless run of the game's own content in a fresh data
// folder under the system's temporary folder (one per process, so runs side by side do not
// remove each other's), with only errors on the console.

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "apps/runner/HeadlessRunner.h"
#include "engine/core/Engine.h"

namespace bench_session {

inline overcity::RunnerOptions FreshRunnerOptions(const std::string& folder, std::uint32_t seed, const std::string& autopilot) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    overcity::RunnerOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = dir;
    options.contentDir = OVERCITY_CONTENT_DIR;
    options.autopilot = autopilot;
    return options;
}

inline oc::EngineConfig QuietConfig(const overcity::RunnerOptions& options) {
    oc::EngineConfig config = overcity::SessionConfig(options);
    config.stderrLevel = oc::LogLevel::Error;
    return config;
}

}  // namespace bench_session
