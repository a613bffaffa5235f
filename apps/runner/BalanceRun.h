#pragma once
// Balance runs: many seeded sessions played by returning players, and the page that sums
// them up.
//
// `overcity --headless --sessions N --jobs J [--days D] [--seconds S] [--out DIR]` plays N
// sessions in J processes of this binary. Sessions are grouped into players of D sessions
// each: a player keeps one data directory (DIR/players/p<k>), so its profile carries over,
// and plays one session a day, the wall clock moved a day between sessions. Each session
// writes its report to DIR/sessions/session-p<k>-d<day>.json and its output to DIR/logs/.
// The merge step (MergeBalance, or `overcity --merge DIR`) reads every session file of a
// folder, whoever wrote it (this machine or GNU parallel over many hosts), and writes
// DIR/balance.json and DIR/balance.html (SVG charts drawn here; the page needs no network).

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/runner/RunnerOptions.h"

namespace overcity {

// The first simulated day of every balance player.
inline constexpr const char* kBalanceFirstDay = "2027-01-04";

// The file name of a player's session on a day ("session-p0003-d01.json").
std::string BalanceSessionFile(int player, int day);

// Plays the sessions and merges them; returns 0, 2 when it cannot start, or 1 when a session
// failed to run (each one's status is in balance.json).
// binary: the overcity executable the sessions run in (default: this process's own).
int RunBalance(const RunnerOptions& options, std::FILE* out = stdout, std::FILE* err = stderr,
               const std::filesystem::path& binary = {});

// Sums the session files of dir/sessions (or of dir itself when it has no sessions folder).
// False with a message when there is nothing to merge or the results cannot be written.
bool MergeBalance(const std::filesystem::path& dir, std::string& error, nlohmann::ordered_json* summary = nullptr);

}  // namespace overcity
