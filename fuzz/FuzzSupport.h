#pragma once
// What every harness shares: one quiet engine for the whole run (log lines are kept in
// memory, not echoed), so that each input costs only the reader under test.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {

inline oc::Engine& QuietEngine(oc::EngineConfig config = {}) {
    static std::unique_ptr<oc::Engine> engine = [&] {
        config.stderrLevel = static_cast<oc::LogLevel>(99);
        auto e = std::make_unique<oc::Engine>(std::move(config));
        e->log().keep = 16;
        return e;
    }();
    engine->MakeCurrent();
    return *engine;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Aborts (a finding) when a property of the reader does not hold.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "fuzz property broken: %s\n", what);
        abort();
    }
}

}  // namespace fuzz
