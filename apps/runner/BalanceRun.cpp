/*
 * Runs many headless game sessions as child processes and folds their reports into one balance
 * summary, written as JSON and as an HTML page of charts. RunBalance shares the sessions out among
 * simulated players, keeps several processes going side by side and records how they ended in
 * statuses.json. MergeBalance then reads the reports back from disk, so it needs only the files
 * and nothing RunBalance holds in memory. It sums them into Totals, turns the sums into rates in a
 * single Json value, and Page draws that same value through Bars and Line.
 */
#include "apps/runner/BalanceRun.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/WallClock.h"
#include "engine/io/AtomicFile.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that a session inherits the
// runner's environment.
extern char** environ;

namespace overcity {

namespace fs = std::filesystem;

// The zero padding makes the order by name the order by player, then day, which MergeBalance
// relies on after its sort. Player 3 on day 7 gives session-p0003-d07.json. The widths are
// minimums, so the order holds for players below 10000 and days below 100.
std::string BalanceSessionFile(int player, int day) { return fmt::format("session-p{:04d}-d{:02d}.json", player, day); }

namespace {

// One session to play: the player and day both count from zero and together name its report and
// log.
struct Job {
    int player = 0, day = 0;
    std::uint32_t seed = 0;
};

// On Linux this link leads to the running binary, so the sessions run the same build as the sweep.
// If it cannot be read, the bare name is used, and posix_spawn resolves that against the working
// directory since it does not search PATH.
fs::path SelfExecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("overcity") : p;
}

// The command line of one session: this binary, headless, with the balance options passed on.
std::vector<std::string> SessionArgs(const RunnerOptions& o, const fs::path& binary, const fs::path& out, const Job& job) {
    // The date is dereferenced straight away, so o.day has to be empty or a valid short date by
    // the time it gets here. Day 0 of a player falls on this date and day n falls n days later.
    const oc::CivilDate first = *oc::CivilDate::ParseShortDate(o.day.empty() ? kBalanceFirstDay : o.day);
    // The data folder belongs to the player and not to the session: all days of one player share
    // it, while the report file is separate for each day. That is why the days of a player have to
    // run one after another.
    std::vector<std::string> a = {binary.string(),
                                  "--headless",
                                  "--seconds", fmt::format("{}", o.seconds),
                                  "--fps", fmt::format("{}", o.fps),
                                  "--seed", std::to_string(job.seed),
                                  "--autopilot", o.autopilot,
                                  "--watch", fmt::format("{}", o.watch),
                                  "--data-dir", (out / "players" / fmt::format("p{:04d}", job.player)).string(),
                                  "--day", first.AddDays(job.day).ShortDateText(),
                                  "--report", (out / "sessions" / BalanceSessionFile(job.player, job.day)).string(),
                                  "--content", fs::absolute(o.contentDir).string()};
    if (!o.remoteConfig.empty()) a.insert(a.end(), {"--remote-config", fs::absolute(o.remoteConfig).string()});
    if (!o.adsText.empty()) a.insert(a.end(), {"--ads", o.adsText});
    if (!o.navCache.empty()) a.insert(a.end(), {"--nav-cache", o.navCache});
    if (o.skipArrival) a.push_back("--skip-arrival");
    if (o.strict) a.push_back("--strict");
    return a;
}

// Starts a session process with its output in a log file; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    // The pointers lead into the strings of args, which therefore must stay alive and unchanged
    // until posix_spawn returns. The array has to end with a null pointer.
    std::vector<char*> argv;
    for (const auto& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: descriptor 1 is opened on the log first, then 2 is made a copy of it.
    // Sharing one open file, and so one write position, keeps error lines from overwriting normal
    // output. The log is emptied on each start.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// On a terminal the bar is redrawn in place; elsewhere a line is printed only when a new tenth is
// reached, so a log stays short. With 7 of 40 done, f is 0.175: the bar shows 5 of 30 marks, and a
// log gets the 10% line unless lastTenth is already 1. The caller keeps lastTenth between calls;
// as it starts at 0, the opening call with nothing done prints no line.
void DrawProgress(std::FILE* out, int done, int total, bool tty, int& lastTenth) {
    const double f = total > 0 ? static_cast<double>(done) / total : 1.0;
    if (tty) {
        const int width = 30, filled = static_cast<int>(f * width);
        std::fprintf(out, "\r[%s%s] %d / %d sessions", std::string(filled, '#').c_str(),
                     std::string(width - filled, ' ').c_str(), done, total);
        if (done == total) std::fprintf(out, "\n");
        std::fflush(out);
    } else if (const int tenth = static_cast<int>(f * 10); tenth > lastTenth) {
        lastTenth = tenth;
        std::fprintf(out, "balance: %d%% (%d of %d sessions)\n", tenth * 10, done, total);
    }
}

}  // namespace

// Returns 2 when the folder cannot be made or the merge fails, 1 when a session could not start or
// ended with a non-zero status, and 0 otherwise. Ledger breaks are printed but do not change the
// result themselves.
int RunBalance(const RunnerOptions& o, std::FILE* out, std::FILE* err, const fs::path& binaryGiven) {
    const fs::path binary = binaryGiven.empty() ? SelfExecutable() : binaryGiven;
    const fs::path dir = o.out.empty() ? fs::path("balance") : o.out;
    std::error_code ec;
    for (const char* sub : {"sessions", "logs", "players"}) fs::create_directories(dir / sub, ec);
    // Folders left by an earlier run are fine, so what counts is whether the folder is there now,
    // not whether it was just created.
    if (!fs::is_directory(dir / "sessions")) {
        std::fprintf(err, "overcity: the balance folder %s cannot be created\n", dir.string().c_str());
        return 2;
    }
    const int days = std::max(1, o.days), total = o.sessions;
    // Rounds up, so the last player may get fewer days. With 10 sessions and 4 days there are 13 /
    // 4 = 3 players, and sessionsOf gives them 4, 4 and 2 sessions.
    const int players = (total + days - 1) / days;
    // Each player plays its days in order; players run side by side.
    std::vector<int> nextDay(static_cast<std::size_t>(players), 0);
    auto sessionsOf = [&](int p) { return std::min(days, total - p * days); };
    std::map<pid_t, Job> running;
    std::map<std::string, int> statuses;
    int nextPlayer = 0, done = 0, failed = 0, lastTenth = 0;
    const bool tty = isatty(fileno(out)) != 0;
    // Starts the next unplayed day of player p. The day counter moves on here, at the start, so
    // once the session ends it already points at the following day.
    auto start = [&](int p) {
        Job job{p, nextDay[static_cast<std::size_t>(p)]++, 0};
        // The seed depends only on the player and the day, not on which process finishes first, so
        // a sweep with the same options gives its sessions the same seeds. With 4 days, player 2
        // on day 1 gets o.seed + 9, and no two sessions share a seed.
        job.seed = o.seed + static_cast<std::uint32_t>(p * days + job.day);
        const auto name = BalanceSessionFile(job.player, job.day);
        fs::remove(dir / "sessions" / name, ec);  // a stale file from an earlier run would be merged
        // Cutting five characters drops ".json", so the log has the same name as the report with
        // .txt at the end.
        const pid_t pid = Spawn(SessionArgs(o, binary, dir, job), dir / "logs" / (name.substr(0, name.size() - 5) + ".txt"));
        if (pid < 0) {
            // No process exists to wait for, so the session is counted as done and failed here.
            // The -1 cannot be mistaken for an exit code, as those are never negative.
            statuses[name] = -1;
            ++failed, ++done;
            return false;
        }
        running[pid] = job;
        return true;
    };
    DrawProgress(out, 0, total, tty, lastTenth);
    // Free slots are filled with the first day of players not yet begun, at least one slot even if
    // o.jobs is zero or less. A finished session is followed at once by the same player's next
    // day, so with 2 jobs and 3 players, the third begins only when one of the first two has no
    // days left. A player never has two sessions running on its data folder.
    while (done < total) {
        while (static_cast<int>(running.size()) < std::max(1, o.jobs) && nextPlayer < players) start(nextPlayer++);
        // With no child left to wait for, waiting could not bring done any further, so the loop
        // ends even when it is short of total.
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        // waitpid takes any child of this process, so one that was not started here is passed over
        // without being counted.
        if (it == running.end()) continue;
        // A copy, because erasing the entry invalidates the iterator and the job is still needed
        // below.
        const Job job = it->second;
        running.erase(it);
        // Without extra wait options a child is reported only once it has ended, so it either
        // exited or was killed by a signal. The second case follows the shell's convention: signal
        // 9 gives 137, apart from a plain exit with 0.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        statuses[BalanceSessionFile(job.player, job.day)] = code;
        if (code != 0) ++failed;
        ++done;
        DrawProgress(out, done, total, tty, lastTenth);
        if (nextDay[static_cast<std::size_t>(job.player)] < sessionsOf(job.player)) start(job.player);
    }
    nlohmann::ordered_json statusJson = statuses;
    std::string error;
    // Has to come before the merge, which reads this file back to count the failed sessions.
    oc::WriteFileAtomically(dir / "statuses.json", statusJson.dump(2) + "\n", &error);
    nlohmann::ordered_json summary;
    if (!MergeBalance(dir, error, &summary)) {
        std::fprintf(err, "overcity: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(out, "balance: %d sessions of %d players, %.2f game hours; %s and %s written\n", total, players,
                 summary.value("gameHours", 0.0), (dir / "balance.json").string().c_str(),
                 (dir / "balance.html").string().c_str());
    // Every session checks its ledger as it ends; the sweep says whether all of them added up.
    const int ledgerBreaks =
        summary.contains("invariantBreaksByKind") ? summary["invariantBreaksByKind"].value("ledger", 0) : 0;
    if (ledgerBreaks == 0) std::fprintf(out, "balance: the ledger of every session adds up\n");
    else std::fprintf(err, "overcity: %d ledger break(s) in the sessions (see balance.json)\n", ledgerBreaks);
    if (failed) std::fprintf(err, "overcity: %d session(s) ended with a non-zero status (see statuses.json and logs/)\n", failed);
    return failed ? 1 : 0;
}

// --- the merge ---

namespace {

using Json = nlohmann::ordered_json;

// Raw sums over the sessions that could be read. They become rates only at the end, once the total
// of game hours is known.
struct Totals {
    int sessions = 0, players = 0;
    double gameSeconds = 0;
    std::map<std::string, double> moneyEarned, moneySpent, gemsEarned, gemsSpent, deaths, interstitials;
    std::map<std::string, std::array<int, 4>> byLine, byCategory;  // started, completed, failed
    int unlocks = 0, invariantBreaks = 0, stalled = 0;
    std::map<std::string, int> breaksByKind;
    std::map<int, std::vector<int>> unlocksByDay;  // day -> cumulative unlocks of each player
    std::vector<double> toFirstPurchase;          // game seconds a player played before it
    int playersWithoutPurchase = 0;
};

// Adds number by number under the same key. Anything that is not an object adds nothing, and
// values that are not numbers are passed over, so a report without a section does no harm to the
// sums.
void Add(std::map<std::string, double>& into, const Json& j) {
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items())
        if (v.is_number()) into[k] += v.get<double>();
}

void AddMissions(std::map<std::string, std::array<int, 4>>& into, const Json& j) {
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items()) {
        // A key seen for the first time starts with four zeros. The slots are started, completed,
        // failed and stopped, the order MissionsJson reads them in.
        auto& t = into[k];
        t[0] += v.value("started", 0);
        t[1] += v.value("completed", 0);
        t[2] += v.value("failed", 0);
        t[3] += v.value("stopped", 0);
    }
}

// Divides the whole sum by the whole time, so long sessions weigh more than short ones: 100 earned
// in 0.5 hours and 100 in 1.5 hours make 100 per hour, not the mean of 200 and 67. With no time
// played the rates are 0, which keeps infinities out of the JSON.
std::map<std::string, double> PerHour(const std::map<std::string, double>& m, double hours) {
    std::map<std::string, double> out;
    for (const auto& [k, v] : m) out[k] = hours > 0 ? v / hours : 0;
    return out;
}

// Success is a fraction of the missions started, so stopped and unfinished ones lower it too: 6
// completed of 8 started gives 0.75. It is 0 when none was started.
Json MissionsJson(const std::map<std::string, std::array<int, 4>>& m) {
    Json j = Json::object();
    for (const auto& [k, t] : m)
        j[k] = {{"started", t[0]}, {"completed", t[1]}, {"failed", t[2]}, {"stopped", t[3]},
                {"success", t[0] > 0 ? static_cast<double>(t[1]) / t[0] : 0.0}};
    return j;
}

// Goes over the input once, character by character, so the ampersands it inserts are not escaped a
// second time.
std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '&') o += "&amp;";
        else if (c == '"') o += "&quot;";
        else o += c;
    }
    return o;
}

// A horizontal bar chart as inline SVG.
std::string Bars(const std::string& title, const std::vector<std::pair<std::string, double>>& rows,
                 const std::string& unit, const char* colour = "#3b7dd8") {
    const int rowH = 22, labelW = 220, barW = 420, top = 30;
    // An empty chart still gets the height of one row, for the note that nothing was recorded.
    // Three rows give 30 + 66 + 10 = 106.
    const int h = top + rowH * static_cast<int>(std::max<std::size_t>(rows.size(), 1)) + 10;
    double max = 0;
    for (const auto& r : rows) max = std::max(max, std::abs(r.second));
    std::string s = fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\">",
                                labelW + barW + 120, h);
    s += fmt::format("<text x=\"0\" y=\"18\" font-weight=\"bold\">{}</text>", Escape(title));
    if (rows.empty()) s += fmt::format("<text x=\"0\" y=\"{}\" fill=\"#777\">nothing recorded</text>", top + 15);
    int y = top;
    for (const auto& [label, v] : rows) {
        // Bars scale by size without sign, and all start at the same left edge; a negative value
        // shows only by its red colour. With a maximum of 200, a value of -50 is drawn 105 wide.
        // The test on max avoids dividing by zero when all values are 0.
        const double w = max > 0 ? std::abs(v) / max * barW : 0;
        s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\">{}</text>", labelW - 6, y + 15, Escape(label));
        s += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"/>", labelW, y + 3, w,
                         rowH - 6, v < 0 ? "#d83b3b" : colour);
        // Large values are shown without decimals, smaller ones with three significant digits:
        // 123.4 becomes 123 and 12.345 becomes 12.3.
        const std::string value = std::abs(v) >= 100 ? fmt::format("{:.0f}", v) : fmt::format("{:.3g}", v);
        s += fmt::format("<text x=\"{:.1f}\" y=\"{}\">{} {}</text>", labelW + w + 6, y + 15, value, Escape(unit));
        y += rowH;
    }
    return s + "</svg>";
}

// A line chart of values by day, as inline SVG.
std::string Line(const std::string& title, const std::vector<std::pair<int, double>>& points, const std::string& unit) {
    const int w = 640, h = 220, left = 50, bottom = 30, top = 30;
    double max = 0;
    for (const auto& p : points) max = std::max(max, p.second);
    // Keeps the scale from dividing by zero; a chart with only zeros then lies flat on the axis.
    if (max <= 0) max = 1;
    // Takes the last point as the latest day, so points must come in ascending order. The lower
    // bound of 1 covers a run of a single day, where x would otherwise divide by zero.
    const int lastDay = points.empty() ? 1 : std::max(1, points.back().first);
    auto x = [&](int d) { return left + static_cast<double>(d) / lastDay * (w - left - 20); };
    // SVG counts y downwards, so a larger value is subtracted from the axis at 190. Half the
    // maximum lands at 190 - 80 = 110.
    auto y = [&](double v) { return h - bottom - v / max * (h - bottom - top); };
    std::string s = fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\">", w, h);
    s += fmt::format("<text x=\"0\" y=\"18\" font-weight=\"bold\">{}</text>", Escape(title));
    s += fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#999\"/>", left, h - bottom, w - 10, h - bottom);
    s += fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" stroke=\"#999\"/>", left, top, left, h - bottom);
    s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"end\">{:.3g}</text>", left - 4, top + 5, max);
    s += fmt::format("<text x=\"{}\" y=\"{}\">day</text>", w - 40, h - 5);
    std::string path;
    for (const auto& [d, v] : points) {
        // The first point moves the pen and the later ones draw a line to it, so the path starts
        // with M and goes on with L.
        path += fmt::format("{}{:.1f},{:.1f} ", path.empty() ? "M" : "L", x(d), y(v));
        s += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"#d8663b\"/>", x(d), y(v));
        s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>", x(d), h - bottom + 15, d + 1);
    }
    if (!path.empty()) s += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"#d8663b\" stroke-width=\"2\"/>", path);
    s += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#555\">{}</text>", left + 6, top + 5, Escape(unit));
    return s + "</svg>";
}

// Largest first; equal values keep the order they have in the JSON, so the same data gives the
// same chart.
std::vector<std::pair<std::string, double>> Rows(const Json& j) {
    std::vector<std::pair<std::string, double>> rows;
    if (j.is_object())
        for (const auto& [k, v] : j.items())
            if (v.is_number()) rows.emplace_back(k, v.get<double>());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

// Takes its numbers only from the merged summary, so the page and balance.json agree. It reads the
// keys without checking for them: a key renamed or dropped in MergeBalance or MissionsJson has to
// change here as well.
std::string Page(const Json& b) {
    std::string s =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Overcity balance run</title>"
        "<style>body{font-family:sans-serif;margin:2em;max-width:900px}svg{display:block;margin:1em 0;"
        "font-size:13px}td,th{padding:2px 10px;text-align:right}th:first-child,td:first-child{text-align:left}"
        "</style></head><body>\n<h1>Overcity balance run</h1>\n";
    s += fmt::format("<p>{} sessions of {} players, {:.2f} game hours in all; {} invariant breaks; {} sessions "
                     "ended with a non-zero status.</p>\n",
                     b["sessions"].get<int>(), b["players"].get<int>(), b["gameHours"].get<double>(),
                     b["invariantBreaks"].get<int>(), b["failedSessions"].get<int>());
    // Money in (green) and out (red) side by side: what pays the player against what it costs.
    auto money = Rows(b["money"]["earnedPerHour"]);
    // The costs are made negative only after Rows has sorted them, so they follow the earnings
    // with the largest cost first, and Bars colours them red.
    for (auto [cause, v] : Rows(b["money"]["spentPerHour"])) money.emplace_back(cause, -v);
    s += Bars("Money per game hour, by cause (earned, spent)", money, "/h", "#3ba55d") + "\n";
    s += Bars("Gems earned per game hour, by cause", Rows(b["gems"]["earnedPerHour"]), "/h", "#3ba55d") + "\n";
    s += Bars("Gems spent per game hour, by cause", Rows(b["gems"]["spentPerHour"]), "/h", "#d83b3b") + "\n";
    std::vector<std::pair<std::string, double>> success;
    for (const auto& [line, m] : b["missionsByLine"].items()) success.emplace_back(line, m["success"].get<double>() * 100);
    s += Bars("Mission success by line (completed of started)", success, "%") + "\n";
    s += Bars("Deaths per game hour, by the last blow", Rows(b["deathsPerHour"]), "/h", "#8a3bd8") + "\n";
    s += Bars("Interstitials per game hour, by placement", Rows(b["interstitialsPerHour"]), "/h", "#d8a13b") + "\n";
    std::vector<std::pair<int, double>> pace;
    for (const auto& p : b["unlocksByDay"]) pace.emplace_back(p["day"].get<int>(), p["meanUnlocks"].get<double>());
    s += Line("Unlock pace: unlocks a player owns by day (mean)", pace, "unlocks") + "\n";
    const auto& fp = b["firstPurchase"];
    s += fmt::format("<h2>Time to the first purchase</h2><p>{} of {} players bought something (shop or unlock); "
                     "median {:.0f} game seconds of play before it.</p>\n",
                     fp["players"].get<int>(), b["players"].get<int>(), fp["medianSeconds"].get<double>());
    s += "<h2>Missions by category</h2><table><tr><th>category</th><th>started</th><th>completed</th><th>failed</th><th>stopped by giving up</th></tr>";
    for (const auto& [k, m] : b["missionsByCategory"].items())
        s += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", Escape(k),
                         m["started"].get<int>(), m["completed"].get<int>(), m["failed"].get<int>(),
                         m.value("stopped", 0));
    s += "</table>\n</body></html>\n";
    return s;
}

// A file that cannot be opened gives an empty string, which fails to parse as JSON and is then
// handled like a damaged one.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Returns false with error set when there is nothing to merge or a result cannot be written. The
// session files may lie in a sessions folder under dir or in dir itself; the results go into dir
// in both cases.
bool MergeBalance(const fs::path& dir, std::string& error, Json* summaryOut) {
    const fs::path sessions = fs::is_directory(dir / "sessions") ? dir / "sessions" : dir;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(sessions, ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("session-p") && name.ends_with(".json")) files.push_back(e.path());
    }
    // A folder is listed in no particular order, but the running sums per player below are right
    // only if its days come in ascending order.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        error = "no session files (session-p<k>-d<day>.json) in " + sessions.string();
        return false;
    }
    Totals t;
    // Per player: game seconds so far, unlocks so far, whether it bought yet.
    struct PlayerState {
        double played = 0;
        int unlocks = 0;
        bool bought = false;
    };
    std::map<int, PlayerState> players;
    int skipped = 0;
    for (const auto& f : files) {
        int player = 0, day = 0;
        if (std::sscanf(f.filename().string().c_str(), "session-p%d-d%d.json", &player, &day) != 2) continue;
        // With exceptions turned off, broken text comes back as a discarded value, so one bad file
        // does not end the merge.
        Json r = Json::parse(ReadAll(f), nullptr, false);
        if (r.is_discarded() || !r.is_object()) {
            ++skipped;  // a session that crashed half-written; the rest still count
            continue;
        }
        ++t.sessions;
        const double secs = r.value("gameSeconds", 0.0);
        t.gameSeconds += secs;
        const Json& ledger = r.contains("ledger") ? r["ledger"] : Json::object();
        if (ledger.contains("money")) {
            Add(t.moneyEarned, ledger["money"]["earned"]);
            Add(t.moneySpent, ledger["money"]["spent"]);
        }
        if (ledger.contains("gems")) {
            Add(t.gemsEarned, ledger["gems"]["earned"]);
            Add(t.gemsSpent, ledger["gems"]["spent"]);
        }
        const Json& act = r.contains("activity") ? r["activity"] : Json::object();
        AddMissions(t.byLine, act.value("missionsByLine", Json::object()));
        AddMissions(t.byCategory, act.value("missionsByCategory", Json::object()));
        Add(t.deaths, act.value("deathsByCause", Json::object()));
        int unlocked = 0;
        if (act.contains("unlocks") && act["unlocks"].is_object())
            for (const auto& [k, v] : act["unlocks"].items()) unlocked += v.get<int>();
        t.unlocks += unlocked;
        if (r.contains("ads") && r["ads"].contains("interstitial")) Add(t.interstitials, r["ads"]["interstitial"]);
        t.invariantBreaks += r.value("invariantBreaks", 0);
        if (r.contains("invariants") && r["invariants"].contains("byKind"))
            for (const auto& [k, v] : r["invariants"]["byKind"].items()) t.breaksByKind[k] += v.get<int>();
        if (r.value("stalled", false)) ++t.stalled;
        PlayerState& p = players[player];
        p.unlocks += unlocked;
        // Stores what the player owns after this day, not what the day added: 2 unlocks on day 0
        // and 1 on day 1 are stored as 2 and 3.
        t.unlocksByDay[day].push_back(p.unlocks);
        // A missing entry reads as -1 and means no purchase; 0 is a valid time, a purchase right
        // at the start. Only the first one of each player counts.
        const double first = act.value("firstPurchaseAt", -1.0);
        if (!p.bought && first >= 0) {
            p.bought = true;
            t.toFirstPurchase.push_back(p.played + first);
        }
        // Has to follow the purchase step, which needs the time played before this session: 600
        // seconds on day 0 and a purchase 120 seconds into day 1 make 720.
        p.played += secs;
    }
    if (t.sessions == 0) {
        error = "none of the " + std::to_string(files.size()) + " session files in " + sessions.string() + " can be read";
        return false;
    }
    t.players = static_cast<int>(players.size());
    const double hours = t.gameSeconds / 3600.0;
    Json b;
    b["sessions"] = t.sessions;
    b["unreadableSessions"] = skipped;
    b["players"] = t.players;
    b["gameHours"] = hours;
    int failedSessions = 0;
    // The file is there only after a sweep, so a merge of bare session files reports 0 failed
    // sessions. Any number but 0 counts as failed, including the -1 of a session that did not
    // start.
    if (const fs::path st = dir / "statuses.json"; fs::exists(st)) {
        Json s = Json::parse(ReadAll(st), nullptr, false);
        if (s.is_object())
            for (const auto& [k, v] : s.items()) failedSessions += v.is_number() && v.get<int>() != 0;
        b["statuses"] = s.is_object() ? s : Json::object();
    }
    b["failedSessions"] = failedSessions;
    b["money"] = {{"earnedPerHour", PerHour(t.moneyEarned, hours)}, {"spentPerHour", PerHour(t.moneySpent, hours)}};
    b["gems"] = {{"earnedPerHour", PerHour(t.gemsEarned, hours)}, {"spentPerHour", PerHour(t.gemsSpent, hours)}};
    b["missionsByLine"] = MissionsJson(t.byLine);
    b["missionsByCategory"] = MissionsJson(t.byCategory);
    b["deathsPerHour"] = PerHour(t.deaths, hours);
    b["interstitialsPerHour"] = PerHour(t.interstitials, hours);
    b["unlocksPerHour"] = hours > 0 ? t.unlocks / hours : 0.0;
    Json pace = Json::array();
    // The mean is taken over the players with a readable session on that day, so later days may
    // rest on fewer of them; the players field tells how many. The map hands out the days in
    // ascending order, as Line needs.
    for (const auto& [day, owned] : t.unlocksByDay) {
        double sum = 0;
        for (int n : owned) sum += n;
        pace.push_back({{"day", day}, {"players", owned.size()}, {"meanUnlocks", sum / static_cast<double>(owned.size())}});
    }
    b["unlocksByDay"] = pace;
    std::sort(t.toFirstPurchase.begin(), t.toFirstPurchase.end());
    // With an even count this is the upper of the two middle values: of 4 sorted times it takes
    // the third. Players who bought nothing are not part of it.
    const double median = t.toFirstPurchase.empty() ? 0 : t.toFirstPurchase[t.toFirstPurchase.size() / 2];
    b["firstPurchase"] = {{"players", t.toFirstPurchase.size()}, {"medianSeconds", median}};
    b["invariantBreaks"] = t.invariantBreaks;
    b["invariantBreaksByKind"] = t.breaksByKind;
    b["stalledSessions"] = t.stalled;
    // The page is written only once the JSON is in place, and summaryOut is filled only when both
    // writes succeeded.
    if (!oc::WriteFileAtomically(dir / "balance.json", b.dump(2) + "\n", &error) ||
        !oc::WriteFileAtomically(dir / "balance.html", Page(b), &error))
        return false;
    if (summaryOut) *summaryOut = b;
    return true;
}

}  // namespace overcity
