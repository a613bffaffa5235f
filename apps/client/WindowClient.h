#pragma once
// The desktop client: runs the game in a window, drawing the world from the main camera and
// the UI over it, with keyboard, mouse, touch and gamepad input. With a screenshot path it
// plays the given game seconds at a fixed frame time and writes the last frame as a PNG.

#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/RunnerOptions.h"

namespace overcity::client {

// The process exit status: 0, or 2 when no window could be opened (the reason on stderr).
int RunWindow(const RunnerOptions& options, const SessionHooks& hooks);

}  // namespace overcity::client
