// Kill-point saves: the game is started and killed with SIGKILL at random moments, mostly
// during its frequent saves and preference writes, many times over a returning player's data
// folder (two such folders side by side). After every kill the save and the preferences must
// each be a complete file (the previous one or a new one), the next start must load them
// without setting anything aside, and a clean start at the end must find exactly the money of
// the last save.
//
// A time budget keeps ./test short (300 kills end it sooner); OVERCITY_KILLS=N and
// OVERCITY_KILL_LANES=L run N kills over L folders at once (scripts/killpoints, the long figure).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "game/core/SaveData.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef OVERCITY_SANITIZED
constexpr double kBudgetSeconds = 25;
constexpr int kFewestKills = 8;  // a sanitized start takes about a second
#else
constexpr double kBudgetSeconds = 40;
constexpr int kFewestKills = 20;
#endif
constexpr int kDefaultKills = 300;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Starts a headless session on dir; its output goes nowhere.
pid_t StartSession(const fs::path& dir, int seed, bool skipArrival, double seconds) {
    const std::string data = dir.string(), seedText = std::to_string(seed), secondsText = fmt::format("{}", seconds);
    std::vector<const char*> argv = {OVERCITY_BINARY, "--headless", "--seconds", secondsText.c_str(), "--data-dir",
                                     data.c_str(),    "--seed",     seedText.c_str(), "--autosave", "0.5"};
    if (skipArrival) argv.push_back("--skip-arrival");
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(OVERCITY_BINARY, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    return pid;
}

// Counts the writes a session begins: each atomic write creates its temporary file in the
// data folder, its save folder or the kept navigation meshes' folder. Made before the session
// starts, so that none is missed.
class WriteWatch {
public:
    explicit WriteWatch(const fs::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const fs::path& d : {dir, dir / "Save", dir / "navmesh"}) {
            fs::create_directories(d);
            if (fd_ >= 0) ::inotify_add_watch(fd_, d.c_str(), IN_CREATE);
        }
    }
    ~WriteWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Waits up to `ms` until the session has begun its n-th write; true when it has (a kill
    // now lands in the middle of that write).
    bool WaitForWrite(int n, int ms) {
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return false;
        }
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        alignas(inotify_event) char buf[4096];
        while (writes_ < n) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            const ssize_t got = ::read(fd_, buf, sizeof buf);
            for (ssize_t off = 0; off < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                if (e->len > 0 && std::string_view(e->name).ends_with(".tmp")) ++writes_;
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return true;
    }

private:
    int fd_;
    int writes_ = 0;
};

struct LaneResult {
    int kills = 0;
    int exitedEarly = 0;
    int duringWrites = 0;  // kills that left a write's temporary file behind
    std::vector<std::string> faults;
};

// What must hold of the folder after a kill; empty when it does.
std::string CheckFolder(const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".bad") return "a file was set aside: " + e.path().string();
    const fs::path save = dir / "Save" / "save";
    if (fs::exists(save)) {
        const auto text = oc::ReadWholeFile(save);
        if (!text || !SaveDataFromText(*text)) return "the save is torn or unreadable";
    }
    const fs::path prefs = dir / "prefs.json";
    if (fs::exists(prefs)) {
        const auto j = nlohmann::json::parse(oc::ReadWholeFile(prefs).value_or(""), nullptr, false);
        if (!j.is_object()) return "the preferences are torn or unreadable";
    }
    return {};
}

void RunLane(const fs::path& dir, int lane, int kills, double budget, std::atomic<int>& total, LaneResult& out) {
    std::mt19937 rng(1234 + lane);
    // Kills are placed by the session's own writes, not by the clock, so that they land
    // alike on a fast machine and a loaded one: at the n-th write or just after it. The
    // boot, the menu and the stage start write their files in the first dozen writes; later
    // ones are the stage's autosaves, all alike, so early kills are the most frequent.
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> afterMs(1, 15);
    const auto start = Clock::now();
    for (int i = 0; total.load() < kills; ++i) {
        if (std::chrono::duration<double>(Clock::now() - start).count() > budget) break;
        const int nth = 1 + static_cast<int>(32 * std::pow(unit(rng), 3));
        WriteWatch watch(dir);
        const pid_t pid = StartSession(dir, lane * 100000 + i, i % 4 < 2, 3600);
        ASSERT_GT(pid, 0);
        // Every other run is killed the moment a write begins, the others a little after one,
        // between writes (in a frame, a scene load, a write's rename).
        const bool began = watch.WaitForWrite(nth, 5000);
        if (began && i % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(afterMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++out.kills;
            ++total;
        } else {
            ++out.exitedEarly;
            out.faults.push_back(fmt::format("lane {} run {} ended by itself with status {}", lane, i, status));
        }
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().extension() == ".tmp") {
                ++out.duringWrites;
                break;
            }
        if (auto fault = CheckFolder(dir); !fault.empty()) {
            out.faults.push_back(fmt::format("lane {} after kill {}: {}", lane, i, fault));
            return;
        }
    }
}

TEST(KillPointTest, AGameKilledAtAnyMomentLeavesCompleteFilesThatTheNextStartLoads) {
    const int kills = EnvInt("OVERCITY_KILLS", kDefaultKills);
    // Two folders at once: a session keeps one core busy, and CI has two.
    const int lanes = std::max(1, EnvInt("OVERCITY_KILL_LANES", 2));
    // A count asked for explicitly is played to the end; otherwise the budget decides.
    const double budget = std::getenv("OVERCITY_KILLS") ? 1e9 : kBudgetSeconds;
    std::vector<oc::test::TempDir> dirs(static_cast<std::size_t>(lanes));
    std::vector<LaneResult> results(static_cast<std::size_t>(lanes));
    std::atomic<int> total{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int l = 0; l < lanes; ++l)
        threads.emplace_back([&, l] { RunLane(dirs[l].path(), l, kills, budget, total, results[l]); });
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    int done = 0, duringWrites = 0;
    for (const auto& r : results) {
        done += r.kills;
        duringWrites += r.duringWrites;
        for (const auto& f : r.faults) ADD_FAILURE() << f;
    }
    // The figure for the README.
    std::printf("kill points: %d kills (%d in the middle of a write) in %.0f s over %d folder(s), %d torn or set-aside files\n",
                done, duringWrites, wall, lanes, ::testing::Test::HasFailure() ? 1 : 0);
    EXPECT_GE(done, std::getenv("OVERCITY_KILLS") ? kills : kFewestKills) << "too few kills to mean anything";

    // A clean start after the last kill: nothing set aside, no temporary left, and exactly
    // the last save's money (less the death penalty when it was saved at a death).
    for (const auto& d : dirs) {
        const auto before = SaveDataFromText(oc::ReadWholeFile(d.path() / "Save" / "save").value_or(""));
        if (!before) continue;  // every kill came before the first save
        const pid_t pid = StartSession(d.path(), 7, true, 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(CheckFolder(d.path()), "");
        for (const auto& e : fs::recursive_directory_iterator(d.path()))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
        const auto after = SaveDataFromText(oc::ReadWholeFile(d.path() / "Save" / "save").value_or(""));
        ASSERT_TRUE(after);
        const int expected = before->health > 0 ? before->money : before->money - std::min(before->money / 2, 10000);
        // The clean start plays one second in the menu; the daily reward is not claimed
        // without the autopilot's taps in that time, so nothing else moves the money.
        EXPECT_EQ(after->money, std::max(expected, 0));
    }
}

}  // namespace
