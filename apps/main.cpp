// overcity: opens the game in a window when a display is there, or runs a headless session.

#include <cstdio>
#include <cstdlib>

#include "apps/client/GlWindow.h"
#include "apps/client/WindowClient.h"
#include "apps/runner/BalanceRun.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/RunnerOptions.h"

// The modes are tried in a fixed order and the first match wins: merge, balance sessions,
// screenshot, window, headless. With both a merge path and sessions above 0, only the merge runs.
int main(int argc, char** argv) {
    auto parsed = overcity::ParseRunnerOptions(argc, argv);
    // Having no options can also be a normal ending: exit code 0 sends the message to stdout, any
    // other code to stderr.
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputs("\n", parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    overcity::RunnerOptions options = *parsed.options;
    if (!options.merge.empty()) {
        std::string error;
        if (!overcity::MergeBalance(options.merge, error)) {
            std::fprintf(stderr, "overcity: %s\n", error.c_str());
            return 2;
        }
        std::printf("overcity: %s written\n", (options.merge / "balance.html").string().c_str());
        return 0;
    }
    if (options.sessions > 0) return overcity::RunBalance(options);
    // Tested before the display check, so a screenshot enters RunWindow even with headless set.
    if (!options.screenshot.empty()) return overcity::client::RunWindow(options, {});
    if (!options.headless && overcity::client::GlWindow::DisplayAvailable()) return overcity::client::RunWindow(options, {});
    if (!options.headless)
        std::printf("overcity: no display; running a headless session of %.0f game seconds\n", options.seconds);
    return overcity::RunHeadless(options, {});
}
