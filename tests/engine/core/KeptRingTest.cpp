#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/KeptRing.h"
#include "engine/core/Log.h"

namespace oc {
namespace {

std::vector<std::string> Texts(const KeptRing<std::string>& ring) { return {ring.begin(), ring.end()}; }

// Entries stay in order through wrapping, growing past the prepared records and a lowered
// limit; a wrapped push hands back the oldest record with its storage.
TEST(KeptRingTest, KeepsTheNewestInOrderAndReusesTheOldestRecord) {
    KeptRing<std::string> ring;
    auto roomy = [] {
        std::string s;
        s.reserve(64);
        return s;
    };
    ring.Prepare(2, roomy);
    for (const char* t : {"a", "b", "c"}) ring.Push(4, roomy) = t;  // the third grows the ring
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"a", "b", "c"}));
    for (const char* t : {"d", "e", "f"}) ring.Push(4, roomy) = t;
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"c", "d", "e", "f"}));

    const std::string* oldest = &ring.front();
    std::string& reused = ring.Push(4, roomy);
    EXPECT_EQ(&reused, oldest);
    EXPECT_EQ(reused, "c") << "the caller overwrites what the record held";
    EXPECT_GE(reused.capacity(), 64u);
    reused = "g";
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"d", "e", "f", "g"}));

    ring.Push(2, roomy) = "h";  // a lowered limit forgets the oldest at once
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"g", "h"}));
    ring.Push(5, roomy) = "i";  // and may rise again: the kept records are reused first
    ring.Push(5, roomy) = "j";
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"g", "h", "i", "j"}));
    ring.Prepare(1, roomy);  // records added while entries wrap around keep their order
    ring.Push(6, roomy) = "k";
    ring.Push(6, roomy) = "l";
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"g", "h", "i", "j", "k", "l"}));
    EXPECT_EQ(ring.back(), "l");
    ring.Clear();
    EXPECT_TRUE(ring.empty());
    ring.Push(6, roomy) = "m";
    EXPECT_EQ(Texts(ring), std::vector<std::string>{"m"});
}

// The logger writes each line into a reused record: a short line after a long one reads whole,
// and lowering `keep` (as the fuzzers do) keeps only the newest.
TEST(KeptRingTest, LogLinesReadAsWrittenThroughReusedRecords) {
    Engine engine;
    engine.log().Clear();
    engine.log().keep = 3;
    Log::Info("a long line about {} of {} things, {:.2f} done", 12, 40, 0.3);
    Log::Info("short");
    Log::Warning("w{}", 1);
    Log::Info("x");
    Log::Write(LogLevel::Error, std::string_view("as it is: {}"));
    const auto& lines = engine.log().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "w1");
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "x");
    EXPECT_EQ(lines[2].text, "as it is: {}");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    engine.log().keep = 1;
    Log::Info("only {}", "this");
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines().front().text, "only this");
    EXPECT_EQ(engine.log().Count("only"), 1);
    engine.log().keep = 0;
    Log::Info("not kept");
    EXPECT_FALSE(engine.log().Contains("not kept"));
}

}  // namespace
}  // namespace oc
