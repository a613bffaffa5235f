/*
 * Turns the command line into a set of runner options, or into a message with an exit code, and
 * checks that the places a session writes to can be used. The CLI library fills the fields and
 * checks options one by one; the code after the parse then handles what needs several values
 * together or the disk, and copies the options into the result as its last act. Help ends with
 * code 0 and a refused option with 2. The helpers return false and fill an error text that the
 * caller puts in front of the user.
 */
#include "apps/runner/RunnerOptions.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/core/WallClock.h"

#ifndef OVERCITY_CONTENT_DIR
#define OVERCITY_CONTENT_DIR "content"
#endif

namespace overcity {

namespace fs = std::filesystem;

// Changes only the settings the text names: the work is done on a copy of out, which is written
// back once each item has passed. With "fill=0.5,watch=maybe" the second item fails, so out keeps
// its old fill too. A key given twice takes the later value.
bool ParseAdOptions(const std::string& text, AdOptions& out, std::string& error) {
    std::stringstream ss(text);
    std::string item;
    AdOptions ads = out;
    // Values are matched exactly, so "On" or "on " is refused.
    auto onOff = [&](const std::string& key, const std::string& v, bool& flag) {
        if (v == "on") flag = true;
        else if (v == "off") flag = false;
        else {
            error = "--ads " + key + " must be on or off, not \"" + v + "\"";
            return false;
        }
        return true;
    };
    // Empty text gives no items and succeeds with nothing changed. A comma at the end is harmless,
    // but "fill=1,,watch=on" yields an empty item, which has no '=' and is refused.
    while (std::getline(ss, item, ',')) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) {
            error = "--ads expects key=value pairs (fill=F,watch=on|off,network=on|off), got \"" + item + "\"";
            return false;
        }
        // Splits at the first '=', so "watch=on=off" has the value "on=off". Spaces are kept: in
        // "fill=1, watch=on" the second key is " watch" and is not known.
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "fill") {
            char* end = nullptr;
            const double f = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "0.5x" leaves end on the x. An
            // empty value leaves end on the terminator, hence its own test.
            if (value.empty() || *end != '\0' || f < 0 || f > 1) {
                error = "--ads fill must be a number from 0 to 1, not \"" + value + "\"";
                return false;
            }
            ads.fill = static_cast<float>(f);
        } else if (key == "watch") {
            if (!onOff(key, value, ads.watch)) return false;
        } else if (key == "network") {
            if (!onOff(key, value, ads.network)) return false;
        } else {
            error = "--ads knows fill, watch and network, not \"" + key + "\"";
            return false;
        }
    }
    out = ads;
    return true;
}

namespace {
// A readable message instead of the library's range text.
CLI::Validator Positive(const char* what) {
    // The lambda keeps the pointer, not a copy of the text, so what must outlive the validator;
    // the callers pass literals. An empty string returned means the value is accepted.
    return CLI::Validator(
        [what](std::string& s) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            // Written as !(v > 0) so that NaN is refused as well, since any comparison with it is
            // false. Infinity passes here; for --seconds and --fps the frame count test after the
            // parse catches it.
            if (s.empty() || *end != '\0' || !(v > 0)) return std::string(what) + " must be a positive number, not \"" + s + "\"";
            return {};
        },
        "POSITIVE");
}
}  // namespace

// The options are bound by reference to o and the local strings, so these must stay alive until
// the parse is over. Defaults are whatever the variables hold before it.
ParseResult ParseRunnerOptions(int argc, const char* const* argv) {
    RunnerOptions o;
    o.contentDir = OVERCITY_CONTENT_DIR;
    std::string dataDir, contentDir, remote, ads, report, screenshot;
    CLI::App app{"Overcity: an open-world action game. Without --headless it opens a window when a display is there."};
    app.add_flag("--headless", o.headless, "Run without a window: the autopilot plays a session");
    auto* secondsOpt = app.add_option("--seconds", o.seconds, "Game seconds to play (default 60)")
                           ->check(Positive("--seconds"));
    app.add_option("--seed", o.seed, "Seed of the game's random draws (default 1)");
    app.add_option("--fps", o.fps, "Frames per second of simulated time (default 30)")->check(Positive("--fps"));
    auto* dataDirOpt = app.add_option("--data-dir", dataDir, "Where the save file, preferences and analytics live");
    app.add_option("--content", contentDir, "The content folder (default: the one built in)");
    app.add_option("--remote-config", remote, "A JSON file of remote settings served to the game");
    app.add_option("--ads", ads, "Ad network behaviour: fill=F,watch=on|off,network=on|off");
    app.add_option("--autopilot", o.autopilot, "play (the whole game, the default), walk (roam and pick up gems), drive (take the nearest vehicle and drive), idle, or none (touch nothing)")
        ->check(CLI::IsMember({"play", "walk", "drive", "idle", "none"}));
    app.add_option("--watch", o.watch, "Chance that the play autopilot watches an offered video (default 0.3)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_flag("--strict", o.strict, "End the session with status 3 when a session invariant breaks");
    app.add_option("--day", o.day, "The device's date for the session, yyyy-MM-dd (default: today)")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                return oc::CivilDate::ParseShortDate(s) ? std::string() : "--day must be a date yyyy-MM-dd, not \"" + s + "\"";
            },
            "DATE"));
    app.add_option("--sessions", o.sessions, "Balance run: play this many seeded sessions and merge them")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--jobs", o.jobs, "Balance run: sessions played side by side (default 4)")->check(CLI::Range(1, 1024));
    app.add_option("--days", o.days, "Balance run: sessions per returning player, one a day (default 1)")
        ->check(CLI::Range(1, 3650));
    std::string outDir, mergeDir;
    app.add_option("--out", outDir, "Balance run: the folder for sessions, balance.json and balance.html (default balance)");
    app.add_option("--merge", mergeDir, "Merge the session files of this folder into balance.json and balance.html");
    app.add_option("--report", report, "Also write the session report to this JSON file");
    app.add_option("--screenshot", screenshot, "Render the session to this PNG after --seconds");
    app.add_option("--start-scene", o.startScene, "Start at this scene instead of the boot scene");
    app.add_option("--autosave", o.autosaveSeconds,
                   "Real seconds between autosaves in a stage (default the profile's 60; kill-point tests)")
        ->check(Positive("--autosave"));
    app.add_option("--nav-cache", o.navCache,
                   "Where built navigation meshes are kept between runs (default ~/.cache/overcity; off: never)");
    app.add_flag("--skip-arrival", o.skipArrival,
                 "Start stages on foot at the spawn instead of the arrival flight (tests, screenshots)");
    ParseResult r;
    try {
        // The help exception derives from ParseError, so its handler has to come first; otherwise
        // --help would be reported as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        r.message = app.help();
        r.exitCode = 0;
        return r;
    } catch (const CLI::ParseError& e) {
        r.message = std::string("overcity: ") + e.what() + "\nRun with --help for the options.";
        r.exitCode = 2;
        return r;
    }
    // Tells an explicit "--seconds 60" from the default of the same value.
    o.secondsGiven = secondsOpt->count() > 0;
    auto fail = [&r](std::string message) {
        r.message = "overcity: " + std::move(message);
        r.exitCode = 2;
        return r;
    };
    // "inf", 1e300 or 1e9 seconds give a frame count that is no count at all, or one whose
    // frame costs do not fit in memory.
    if (const double frames = o.seconds * o.fps; !std::isfinite(frames) || frames > kMaxSessionFrames)
        return fail(fmt::format("--seconds {} at --fps {} is more than a session plays ({:.0f} frames at most, "
                                "for instance {:.0f} game seconds at 30 fps)",
                                o.seconds, o.fps, kMaxSessionFrames, kMaxSessionFrames / 30));
    // An empty value would fall back to the home data folder and its real save.
    if (dataDirOpt->count() > 0 && dataDir.empty())
        return fail("--data-dir needs a folder; leave the option out for the default " + DefaultDataDir().string());
    // Done before play, so an unusable path is reported now rather than when the finished session
    // is to be written. An option left out has an empty path and is skipped.
    for (const auto& [name, path] : {std::pair{"--report", &report}, std::pair{"--screenshot", &screenshot}}) {
        std::string error;
        if (!path->empty() && !CheckWritableFile(*path, error)) return fail(std::string(name) + " " + error);
    }
    if (!ads.empty()) {
        std::string error;
        if (!ParseAdOptions(ads, o.ads, error)) {
            r.message = "overcity: " + error;
            r.exitCode = 2;
            return r;
        }
    }
    if (!remote.empty()) {
        std::error_code ec;
        // The overload with an error code returns false for a missing path instead of throwing.
        // The JSON itself is not parsed here.
        if (!fs::is_regular_file(remote, ec)) {
            r.message = "overcity: --remote-config " + remote + " is not a readable file";
            r.exitCode = 2;
            return r;
        }
        o.remoteConfig = remote;
    }
    // An explicit empty value was refused above, so empty here means the option was left out.
    o.dataDir = dataDir.empty() ? DefaultDataDir() : fs::path(dataDir);
    if (!contentDir.empty()) o.contentDir = contentDir;
    o.report = report;
    o.screenshot = screenshot;
    o.out = outDir;
    o.merge = mergeDir;
    o.adsText = ads;
    // Earlier returns carry only a message and an exit code, without the options read so far.
    r.options = o;
    return r;
}

// Only names the folder and creates nothing. A variable that is set but empty counts as unset;
// otherwise "" / "overcity" would become a path relative to the working folder.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "overcity";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/overcity";
    return fs::current_path() / "overcity-data";
}

// Creates missing parent folders and leaves them there, but does not open or change the target, so
// an existing report keeps its contents.
bool CheckWritableFile(const fs::path& path, std::string& error) {
    std::error_code ec;
    // A bare name such as "out.json" has no parent path, and an empty path cannot be created or
    // tested as a folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (fs::is_directory(path, ec)) {
        error = path.string() + " is a folder, not a file";
        return false;
    }
    // A report beside the save, in a data folder the session is about to create, is fine.
    fs::create_directories(folder, ec);
    // Tests the outcome, because create_directories also returns false when the folder already
    // exists.
    if (!fs::is_directory(folder, ec)) {
        error = path.string() + ": the folder " + folder.string() + " cannot be created" + (ec ? ": " + ec.message() : "");
        return false;
    }
    // The file is written whole at the end (a temporary file beside it, then a rename), so
    // what must work is a new file in its folder.
    const fs::path probe = folder / ".overcity-write-test";
    {
        // If the open fails, the write does nothing and the stream stays failed, so one test
        // covers both. The block closes the file before it is removed, which some systems require.
        std::ofstream out(probe);
        out << "ok";
        if (!out) {
            error = path.string() + ": the folder " + folder.string() + " is not writable";
            return false;
        }
    }
    // A probe that cannot be deleted does not fail the check; the error code is ignored.
    fs::remove(probe, ec);
    return true;
}

// Like the check for a single file, but the path is itself the folder to create, with its parents.
// Calling it again on an existing folder is fine.
bool PrepareDataDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Also catches a plain file standing at that path.
    if (!fs::is_directory(dir, ec)) {
        error = "the data directory " + dir.string() + " cannot be created" + (ec ? ": " + ec.message() : "");
        return false;
    }
    // The name is fixed, so a probe left by an earlier run is overwritten and then removed.
    const fs::path probe = dir / ".overcity-write-test";
    {
        std::ofstream out(probe);
        out << "ok";
        if (!out) {
            error = "the data directory " + dir.string() + " is not writable";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

}  // namespace overcity
