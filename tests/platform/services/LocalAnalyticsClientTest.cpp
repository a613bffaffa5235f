/*
 * Logs events through the local analytics client and checks both places they end up: a JSON-lines
 * file in the data directory and a limited list in memory. The two have different rules: the file
 * grows by a line per event and across runs, while memory keeps just the newest events up to its
 * limit. Two tests build the expected lines with the JSON library and compare them with the file
 * byte for byte, so format, key order and number text are all fixed. Collection turned off, an
 * unwritable path and a missing directory are covered too.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "platform/services/LocalAnalyticsClient.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

// Uses the ordered JSON type because the plain one sorts keys, which would hide the order
// parameters were written in. A malformed line throws and fails the test; a file that cannot be
// opened gives an empty list.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

using LocalAnalyticsClientTest = ServicesTest;

TEST_F(LocalAnalyticsClientTest, AppendsOneJsonLinePerEventWithOrderedParametersAndGameTime) {
    auto& a = services->analytics();
    Frames(5, 0.2);  // one second of game time
    a.LogEvent("open_quest");
    a.LogEvent("ad_impression_kestrel", {{"ad_platform", "LocalMediation"},
                                         {"ad_source", "LocalNetwork"},
                                         {"ad_unit_name", "00000000000000a1"},
                                         {"currency", "USD"},
                                         {"value", 0.25},
                                         {"placement", "inter_ingame"},
                                         {"country_code", "US"},
                                         {"ad_format", ""}});

    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "open_quest");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    // Five frames of 0.2 s make 1.0 on the game clock, the time stamped on the line.
    EXPECT_DOUBLE_EQ(lines[0]["gameTime"].get<double>(), 1.0);
    std::vector<std::string> order;
    for (auto it = lines[1]["parameters"].begin(); it != lines[1]["parameters"].end(); ++it) order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency", "value",
                                               "placement", "country_code", "ad_format"}));
    // The value must stay a JSON number and not become text.
    EXPECT_TRUE(lines[1]["parameters"]["value"].is_number_float());

    // The same events are in memory for tests.
    auto* local = services->localAnalytics();
    ASSERT_EQ(local->events().size(), 2u);
    EXPECT_EQ(local->Count("open_quest"), 1);
    ASSERT_NE(local->Last("ad_impression_kestrel"), nullptr);
    // Index 4 is "value", the fifth parameter in the order logged.
    EXPECT_EQ(std::get<double>(local->Last("ad_impression_kestrel")->parameters[4].value), 0.25);
}

TEST_F(LocalAnalyticsClientTest, LaterRunsAppendToTheSameFile) {
    services->analytics().LogEvent("first_run");
    // A second start on the same directory stands for the next run; the file must be extended, not
    // truncated.
    Start(BaseSettings(dir));
    services->analytics().LogEvent("second_run");
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second_run");
}

TEST_F(LocalAnalyticsClientTest, CollectionOffDropsEventsAndUserProperties) {
    auto& a = services->analytics();
    a.SetCollectionEnabled(false);
    a.LogEvent("dropped");
    a.SetUserProperty("last_login", "12");
    a.SetCollectionEnabled(true);
    a.LogEvent("kept");
    a.SetUserProperty("app_version", "20007");
    a.SetInactivityTimeout(1800);
    auto* local = services->localAnalytics();
    // Checked after collection is back on, so the event was discarded and not held for later.
    EXPECT_EQ(local->Count("dropped"), 0);
    EXPECT_EQ(local->Count("kept"), 1);
    EXPECT_EQ(local->userProperties().count("last_login"), 0u);
    EXPECT_EQ(local->userProperties().at("app_version"), "20007");
    // User properties add no lines of their own: only "kept" is in the file.
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 1u);
}

// Lines are written without the JSON library when nothing needs escaping: each must read byte
// for byte as the library writes it, escapes, repeated names and odd numbers included.
TEST_F(LocalAnalyticsClientTest, LinesReadAsTheJsonLibraryWritesThem) {
    const std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events = {
        {"plain", {{"text", "inter_ingame"}, {"count", 3}, {"big", std::int64_t{-9223372036854775807LL - 1}}}},
        {"numbers", {{"a", 0.1}, {"b", 100.0}, {"c", 1e21}, {"d", -0.0}, {"e", 1e-7}, {"f", 123456789.125}}},
        {"not_finite", {{"nan", std::nan("")}, {"inf", HUGE_VAL}}},
        {"escaped", {{"quote", "say \"hi\""}, {"slash", "a\\b"}, {"tab", "a\tb"}, {"bell", "\x07"}}},
        {"utf8 caf\xc3\xa9", {{"name", "\xc3\xa9t\xc3\xa9"}, {"bad", "\xff\xfe"}, {"del", "\x7f"}}},
        {"repeated", {{"k", 1}, {"other", "x"}, {"k", "second"}}},
        {"empty", {{"", ""}}},
    };
    auto& a = services->analytics();
    Frames(3, 0.1);
    std::string expected;
    for (const auto& [name, parameters] : events) {
        a.LogEvent(name, parameters);
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // Assigning by name makes a repeated one overwrite the value at its first place: k, other,
        // k ends as k "second", then other "x".
        for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        nlohmann::ordered_json line;
        line["name"] = name;
        line["parameters"] = std::move(params);
        // No frame runs between the log call and this read, so both see the same game time.
        line["gameTime"] = engine->time().time();
        // Compact output with UTF-8 left as it is. The replace handler matters, since the default
        // one throws on invalid bytes.
        expected += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    // Binary mode keeps line endings untranslated, which a byte comparison needs.
    std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
}

// Events kept in reused records (a memory of two): each reads as logged whatever the record
// held before, fewer or more parameters, text where a number was and back, and the lines are
// the library's.
TEST_F(LocalAnalyticsClientTest, EventsInReusedRecordsReadAsLogged) {
    ServiceSettings s = BaseSettings(dir);
    s.analytics.memoryLimit = 2;
    Start(s);
    auto* local = services->localAnalytics();
    // Text parameters are held as string views, so this string has to outlive the events list that
    // refers to it.
    const std::string longText(200, 'x');
    // Parameter counts run 8, 1, 0, 3 and 9, and from the third event on the memory is full.
    // Values left over from a longer event, or a type kept from an earlier one, would show up in
    // the checks.
    const std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events = {
        {"ad_impression_kestrel", {{"ad_platform", "LocalMediation"}, {"ad_source", "LocalNetwork"},
                                   {"ad_unit_name", "00000000000000a1"}, {"currency", "USD"}, {"value", 0.25},
                                   {"placement", "inter_end_mission"}, {"country_code", "US"}, {"ad_format", ""}}},
        {"one", {{"value", "now text"}}},
        {"none", {}},
        {"long_event_name_beyond_the_room_a_record_has", {{"t", longText}, {"n", std::int64_t{7}}, {"d", -1.5}}},
        {"again", {{"ad_platform", 3}, {"ad_source", "b"}, {"x", 1e21}, {"y", "y"}, {"z", ""}, {"w", 2}, {"v", "v"},
                   {"u", 0.5}, {"ninth", "beyond the prepared eight"}}},
    };
    std::string expected;
    for (const auto& [name, parameters] : events) {
        services->analytics().LogEvent(name, parameters);
        // Looked up and compared before the next LogEvent, which may reuse the record behind this
        // pointer.
        const AnalyticsEvent* kept = local->Last(name);
        ASSERT_NE(kept, nullptr) << name;
        ASSERT_EQ(kept->parameters.size(), parameters.size()) << name;
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            EXPECT_EQ(kept->parameters[i].name, parameters[i].name);
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // Text goes in as a view but is kept as an owned string, so the two sides hold
                    // different variant types; numbers keep theirs.
                    if constexpr (std::is_same_v<V, std::string_view>)
                        EXPECT_EQ(std::get<std::string>(kept->parameters[i].value), v) << name << " " << i;
                    else
                        EXPECT_EQ(std::get<V>(kept->parameters[i].value), v) << name << " " << i;
                    params[parameters[i].name] = v;
                },
                parameters[i].value);
        }
        nlohmann::ordered_json line;
        line["name"] = name;
        line["parameters"] = std::move(params);
        line["gameTime"] = engine->time().time();
        expected += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    EXPECT_EQ(local->events().size(), 2u);
    // After five events the last two remain, so the oldest one kept is the fourth.
    EXPECT_EQ(local->events().front().name, "long_event_name_beyond_the_room_a_record_has");
    std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
}

TEST_F(LocalAnalyticsClientTest, KeepsOnlyTheNewestEventsInMemoryButWritesAll) {
    ServiceSettings s = BaseSettings(dir);
    s.analytics.memoryLimit = 3;
    Start(s);
    // Each name is a temporary that dies with its statement, so the client has to keep its own
    // copy for the check below.
    for (int i = 0; i < 5; ++i) services->analytics().LogEvent(fmt::format("e{}", i));
    const auto& events = services->localAnalytics()->events();
    ASSERT_EQ(events.size(), 3u);
    // With a limit of 3, e0 and e1 have been pushed out of memory; the file still holds five
    // lines.
    EXPECT_EQ(events.front().name, "e2");
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 5u);
}

TEST_F(LocalAnalyticsClientTest, AnUnwritableFileKeepsEventsInMemoryWithOneWarning) {
    // Made before the start, so the client finds a directory at the path it wants to open.
    std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
    Start(BaseSettings(dir));
    services->analytics().LogEvent("a");
    services->analytics().LogEvent("b");
    EXPECT_EQ(services->localAnalytics()->events().size(), 2u);
    // Two events were logged but only one warning is allowed, so a bad path does not flood the
    // log.
    EXPECT_EQ(engine->log().Count("analytics file"), 1);
}

// Runs on a plain engine without the fixture, so no data directory is set: the file path stays
// empty while events still reach memory.
TEST(LocalAnalyticsClientMemoryOnly, WithoutADataDirectoryNothingIsWritten) {
    Engine engine;
    Services::Instance().analytics().LogEvent("x");
    EXPECT_TRUE(Services::Instance().localAnalytics()->file().empty());
    EXPECT_EQ(Services::Instance().localAnalytics()->Count("x"), 1);
}

}  // namespace
}  // namespace oc::testing
