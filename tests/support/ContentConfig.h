#pragma once
// The engine settings of tests that play the game's own content: its content folder, the
// test's own data directory (none: the profile stays in memory), and only errors on the
// console.

#include <filesystem>

#include "engine/core/Engine.h"

namespace oc::test {

inline EngineConfig ContentConfig(const std::filesystem::path& dataDir = {}) {
    EngineConfig c;
    c.contentDir = OVERCITY_CONTENT_DIR;
    c.dataDir = dataDir;
    c.stderrLevel = LogLevel::Error;
#ifdef OVERCITY_TESTS_ON_FOOT
    // The stage tests of tests_game expect the player on foot at the spawn from the first
    // frames; the arrival's own tests take the switch out again.
    c.switches.insert("skipAllFlights");
#endif
    return c;
}

}  // namespace oc::test
