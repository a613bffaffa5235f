#pragma once
// The engine settings of tests that play the game's own content: its content folder, and only
// errors on the console.

#include "engine/core/Engine.h"

namespace oc::test {

inline EngineConfig ContentConfig() {
    EngineConfig c;
    c.contentDir = OVERCITY_CONTENT_DIR;
    c.stderrLevel = LogLevel::Error;
    return c;
}

}  // namespace oc::test
