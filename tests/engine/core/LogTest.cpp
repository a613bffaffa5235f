#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace oc {
namespace {

std::vector<std::string> Texts(const Logger& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.lines()) out.push_back(l.text);
    return out;
}

// Lines live in a ring of reused buffers: what is kept, its order and its text must read as
// the newest `keep` lines, whole, however often the ring wrapped or keep changed.
TEST(Logger, KeepsTheNewestLinesInOrderThroughWrapsAndChangesOfKeep) {
    Engine e;
    Logger& log = e.log();
    log.stderrLevel = LogLevel::Error;
    log.keep = 3;
    std::vector<std::string> seen;
    const int sink = log.AddSink([&](const LogLine& l) { seen.push_back(l.text); });
    const std::string longText(3 * Logger::kLineRoom, 'x');
    for (int i = 0; i < 7; ++i) Log::Info("line {} of {}", i, "seven");
    Log::Warning("{}", longText);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"line 5 of seven", "line 6 of seven", longText}));
    EXPECT_EQ(log.lines()[2].level, LogLevel::Warning);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(log.Count("of seven"), 2);

    log.keep = 5;
    log.Write(LogLevel::Info, std::string("plain"));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"line 5 of seven", "line 6 of seven", longText, "plain"}));
    log.keep = 2;
    Log::Error("last");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"plain", "last"}));

    log.Clear();
    EXPECT_TRUE(log.lines().empty());
    log.keep = 0;
    Log::Info("seen, not kept");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(seen.back(), "seen, not kept");
    log.RemoveSink(sink);
}

}  // namespace
}  // namespace oc
