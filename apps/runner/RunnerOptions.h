#pragma once
// The command line of the overcity binary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace overcity {

struct AdOptions {
    float fill = 1.0f;     // share of ad loads that succeed, [0, 1]
    bool watch = true;     // shown videos are watched to the end
    bool network = true;   // the device is online
};

// Most frames one session plays (--seconds × --fps): its frame costs are kept for the report.
inline constexpr double kMaxSessionFrames = 10'000'000;

struct RunnerOptions {
    bool headless = false;
    double seconds = 60;          // game seconds to play
    std::uint32_t seed = 1;
    double fps = 30;              // frames per second of simulated real time
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::filesystem::path remoteConfig;
    AdOptions ads;
    std::string autopilot = "play";  // play | walk | drive | idle | none
    // Chance that the play autopilot answers an offer of a video with yes, [0, 1].
    double watch = 0.3;
    // A broken session invariant ends the session with status 3.
    bool strict = false;
    std::filesystem::path report;
    std::filesystem::path screenshot;
    // Start at this scene instead of the boot scene (designers, screenshots).
    std::string startScene;
    // Stages start with the player on foot at the spawn instead of the arrival flight.
    bool skipArrival = false;
    // Where built navigation meshes are kept between runs: empty for the user's cache folder
    // ($XDG_CACHE_HOME/overcity, else ~/.cache/overcity), "off" to build every one afresh.
    std::string navCache;
    // Real seconds between autosaves in a stage; 0 keeps the profile's own (kill-point tests
    // save often, to be killed during saves).
    double autosaveSeconds = 0;
    bool secondsGiven = false;
    // The device's date for the session, "yyyy-MM-dd"; empty: the machine's.
    std::string day;
    // Balance runs: this many sessions (0: one ordinary session) in `jobs` processes, by
    // returning players of `days` sessions each, written to `out`.
    int sessions = 0;
    int jobs = 4;
    int days = 1;
    std::filesystem::path out;
    // Merge the session files of this folder into its balance page, and play nothing.
    std::filesystem::path merge;
    // --ads as given, handed on to the sessions of a balance run.
    std::string adsText;
};

struct ParseResult {
    std::optional<RunnerOptions> options;  // empty: exit with exitCode
    int exitCode = 0;                      // 0 after --help, 2 after a bad argument
    std::string message;                   // what to print (help text or the error)
};

ParseResult ParseRunnerOptions(int argc, const char* const* argv);

// "fill=0.5,watch=off,network=on"; false with a message for anything else.
bool ParseAdOptions(const std::string& text, AdOptions& out, std::string& error);

// The user's data directory: $XDG_DATA_HOME/overcity, else ~/.local/share/overcity.
std::filesystem::path DefaultDataDir();

// Whether a file can be written at path (its folder, created when missing, takes a new file,
// and path is not a folder); false with a message otherwise. No file is left behind.
bool CheckWritableFile(const std::filesystem::path& path, std::string& error);

// Creates the folder if needed and checks that files can be written in it; false with a
// message otherwise.
bool PrepareDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace overcity
