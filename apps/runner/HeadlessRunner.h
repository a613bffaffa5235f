#pragma once
// Runs a session without a window: from start-up for the given game seconds at a fixed
// frame time, as fast as the machine allows, with a progress bar and a report at the end.

#include <cstdio>
#include <functional>

#include "apps/runner/RunnerOptions.h"
#include "apps/runner/SessionReport.h"

namespace oc {
class Engine;
struct EngineConfig;
}

namespace overcity {

// What the game adds to a session.
struct SessionHooks {
    // Starts the game in a fresh engine (default: load the first build scene).
    std::function<void(oc::Engine&)> boot;
    // Before each frame: the autopilot feeds the input layer here.
    std::function<void(oc::Engine&)> beforeFrame;
    // After each frame: true ends the session there (a test that has seen what it waited for).
    std::function<bool(oc::Engine&)> done;
    // At the end: money, gems, saves, analytics.
    std::function<void(oc::Engine&, SessionReport&)> fillReport;
    // A window session with a screenshot path also ends after the frame where this says so
    // (a screen that pauses the stage holds game time still).
    std::function<bool(oc::Engine&)> finished;
};

// The engine settings of a session: seed, data directory and content.
oc::EngineConfig SessionConfig(const RunnerOptions& options);
// Sets the platform services from the options (the remote-configuration server file, the ad
// network's fill, watching and reachability), then starts the game: the hooks' boot, the
// start scene, or the first build scene. False, with the reason in error, when the start
// scene is not a scene of the content (nothing is loaded then).
bool BootSession(oc::Engine& engine, const RunnerOptions& options, const SessionHooks& hooks,
                 std::string* error = nullptr);

class SessionInvariants;
class SessionStats;
// Copies what the session's checker and statistics gathered into the report.
void FillPlayReport(SessionReport& report, const SessionInvariants& invariants, const SessionStats& stats);

// Returns the process exit status: 0; 2 when the session cannot run; 3 when it stalled (a
// pause nobody could answer, or the frame cap): what was open is printed on err and the
// report says "stalled"; 3 too with --strict when a session invariant broke.
int RunHeadless(const RunnerOptions& options, const SessionHooks& hooks, std::FILE* out = stdout,
                std::FILE* err = stderr, SessionReport* reportOut = nullptr);

}  // namespace overcity
