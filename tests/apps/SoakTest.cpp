// The soak: one long headless session of the play autopilot, watched from outside. It must end
// by itself with status 0 (no crash, no leak under LeakSanitizer, no stall), keep its memory
// flat after the first game hour, and leave a ledger that adds up: each line follows from the
// balance before it, names a cause, and the last balance is the session's final one.
//
// Twenty game minutes in the sanitizer pass; OVERCITY_SOAK_SECONDS=36000 (scripts/soak) for
// the long run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Resident memory of a process in kilobytes (0 when it is gone).
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// What is wrong with a session's ledger file against its report's final balances.
std::vector<std::string> CheckLedger(const fs::path& ledgerFile, const nlohmann::json& report) {
    std::vector<std::string> faults;
    if (!report.contains("ledger")) return {"the report has no ledger"};
    const auto& summary = report["ledger"];
    std::map<std::string, long long> running = {{"money", summary["money"]["first"].get<long long>()},
                                                {"gems", summary["gems"]["first"].get<long long>()}};
    std::istringstream lines(oc::ReadWholeFile(ledgerFile).value_or(""));
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) {
            faults.push_back(fmt::format("line {} is not a JSON object", n));
            continue;
        }
        const std::string currency = e.value("currency", "");
        const std::string key = currency == "money" ? "money" : "gems";
        running[key] += e.value("delta", 0LL);
        if (running[key] != e.value("balance", 0LL))
            faults.push_back(fmt::format("line {}: {} + delta gives {}, the line says {}", n, currency, running[key],
                                         e.value("balance", 0LL)));
        const std::string cause = e.value("cause", "");
        if (cause.empty() || cause == "unspecified") faults.push_back(fmt::format("line {} names no cause", n));
    }
    if (running["money"] != report["money"].get<long long>())
        faults.push_back(fmt::format("the ledger ends at {} money, the session at {}", running["money"],
                                     report["money"].get<long long>()));
    if (running["gems"] != report["gems"].get<long long>())
        faults.push_back(fmt::format("the ledger ends at {} gems, the session at {}", running["gems"],
                                     report["gems"].get<long long>()));
    return faults;
}

TEST(SoakTest, ALongPlaySessionEndsCleanlyWithFlatMemoryAndALedgerThatAddsUp) {
    const char* asked = std::getenv("OVERCITY_SOAK_SECONDS");
#ifndef OVERCITY_SANITIZED
    if (!asked) GTEST_SKIP() << "the soak runs in the sanitizer pass (or with OVERCITY_SOAK_SECONDS)";
#endif
    const double seconds = asked ? std::atof(asked) : 1200;
    oc::test::TempDir dir;
    const std::string data = dir.path().string(), report = (dir / "report.json").string();
    const std::string secondsText = fmt::format("{}", seconds);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(OVERCITY_BINARY, OVERCITY_BINARY, "--headless", "--autopilot", "play", "--seconds",
                secondsText.c_str(), "--data-dir", data.c_str(), "--report", report.c_str(), "--seed", "22",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Memory, sampled every second of wall time; "after the first game hour" is read from the
    // session's own pace (its progress is not visible from here, so the wall clock is split
    // by the share of game time).
    std::vector<long> samples;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        samples.push_back(ResidentKb(pid));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the session died with signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "a crash, a leak report or a stall";

    const auto j = nlohmann::json::parse(oc::ReadWholeFile(report).value_or(""), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_FALSE(j.value("stalled", true));
    for (const auto& fault : CheckLedger(dir / "ledger.jsonl", j)) ADD_FAILURE() << fault;

    long peak = 0;
    for (long s : samples) peak = std::max(peak, s);
    std::printf("soak: %.0f game seconds in %zu wall seconds, peak resident memory %ld MB\n", seconds, samples.size(),
                peak / 1024);
    if (seconds >= 2 * 3600 && samples.size() > 10) {
        // Flat after the first game hour: the last sample within a tenth of the one at that hour.
        const std::size_t hour = static_cast<std::size_t>(samples.size() * 3600 / seconds);
        const long atHour = samples[hour], last = samples[samples.size() - 2];
        std::printf("soak: %ld MB after the first game hour, %ld MB at the end\n", atHour / 1024, last / 1024);
        EXPECT_LE(last, atHour + atHour / 10) << "memory grows after the first game hour";
    }
}

}  // namespace
