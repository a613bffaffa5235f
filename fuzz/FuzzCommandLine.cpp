// The command line: any arguments either read as options within their ranges, or end with
// status 2 and a message (0 after --help). Only the arguments are read here; the paths they
// name are neither looked at nor made. The input is the arguments, one a line.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "apps/runner/RunnerOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"overcity"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        // A process's arguments end at a NUL, so it separates them like a line break.
        if (c == '\n' || c == '\0') {
            args.push_back(std::move(arg));
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(std::move(arg));
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    const auto r = overcity::ParseRunnerArguments(static_cast<int>(args.size()), argv.data());
    if (!r.options) {
        fuzz::Require(r.exitCode == 0 || r.exitCode == 2, "a refused command line exits with 0 (help) or 2");
        fuzz::Require(!r.message.empty(), "a refused command line says why");
        fuzz::Require(r.exitCode == 0 || r.message.rfind("overcity: ", 0) == 0, "an error names the program");
        return 0;
    }
    const overcity::RunnerOptions& o = *r.options;
    fuzz::Require(o.seconds > 0 && o.fps > 0 && std::isfinite(o.seconds * o.fps) &&
                      o.seconds * o.fps <= overcity::kMaxSessionFrames,
                  "a session's frame count is a count that fits");
    fuzz::Require(o.watch >= 0 && o.watch <= 1 && o.ads.fill >= 0 && o.ads.fill <= 1, "chances are within 0..1");
    fuzz::Require(o.sessions >= 0 && o.jobs >= 1 && o.days >= 1, "balance counts are positive");
    fuzz::Require(!o.dataDir.empty(), "a session always has a data folder");
    fuzz::Require(o.autopilot == "play" || o.autopilot == "walk" || o.autopilot == "drive" || o.autopilot == "idle" ||
                      o.autopilot == "none",
                  "the autopilot is one the runner knows");
    return 0;
}
