/*
 * Checks the pre-parse limits on JSON text: bytes, nesting, values and members. A table pairs each
 * text with a fragment of the expected reason, and null means the text must pass.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/io/JsonShape.h"

namespace {

// The object itself is one level, so Nested(3) is four deep and just fits a maxDepth of 4.
std::string Nested(int depth) { return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

TEST(JsonShapeTest, TextWithinTheLimitsPassesAndTextBeyondThemSaysWhy) {
    const oc::JsonShapeLimits limits{.maxBytes = 1000, .maxDepth = 4, .maxValues = 20, .maxMembers = 5};
    struct Case {
        std::string text;
        const char* why;  // nullptr: within the limits
    };
    // The seven short arrays hold 11 numbers, 19 values with the outer array, so under 20 values
    // it is the outer member count that must refuse them.
    const Case cases[] = {
        {R"({"a": [1, 2], "b": {"c": "x"}})", nullptr},
        {Nested(3), nullptr},
        {Nested(4), "nested deeper than 4"},
        // Brackets and commas inside strings, escaped quotes included, are text, not structure.
        {R"({"a": "[[[[[,,,,,,\"[[[[", "b": 1})", nullptr},
        {R"([1, 2, 3, 4, 5])", nullptr},
        {R"([1, 2, 3, 4, 5, 6])", "more than 5 members"},
        {R"([[1, 2], [3, 4], [5, 6], [7, 8], [9], [1], [2]])", "more than 5 members"},
        {std::string(1001, ' '), "1001 bytes"},
        {"", nullptr},
        {"]]]]}}", nullptr},  // unbalanced: left to the parser
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto why = oc::CheckJsonShape(c.text, limits);
        if (!c.why) {
            EXPECT_FALSE(why) << *why;
            continue;
        }
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.why), std::string::npos) << *why;
    }
    // Here 62 bytes at depth 1 with at most 31 members leave the value limit as the one exceeded.
    EXPECT_TRUE(oc::CheckJsonShape("[" + std::string(30, '0') + std::string(30, ',') + "]",
                                   {.maxBytes = 1000, .maxDepth = 4, .maxValues = 20, .maxMembers = 100}));
}

TEST(JsonShapeTest, AHundredThousandLevelsAreRefusedWithoutDeepRecursion) {
    EXPECT_TRUE(oc::CheckJsonShape(Nested(100000)));
}

}  // namespace
