// overcity: opens the game in a window when a display is there, or runs a headless session.

#include <cstdio>
#include <cstdlib>

#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/RunnerOptions.h"

int main(int argc, char** argv) {
    auto parsed = overcity::ParseRunnerOptions(argc, argv);
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputs("\n", parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    overcity::RunnerOptions options = *parsed.options;
    if (!options.headless) {
        // The window client is not there yet: play a short headless session instead.
        std::printf("overcity: no window client yet; running a headless session of %.0f game seconds\n",
                    options.secondsGiven ? options.seconds : 60.0);
        options.headless = true;
    }
    return overcity::RunHeadless(options, {});
}
