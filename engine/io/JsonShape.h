#pragma once
// A linear pre-check of JSON text that comes from outside the program (the save file, the
// preferences, remote settings and their cache). The parser and every recursive walk over a
// parsed value use the call stack, and ordered objects look members up one by one, so a
// tampered file that is very deep or very wide can crash or hang the game. Text beyond these
// limits is treated as unreadable, before it is parsed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace oc {

struct JsonShapeLimits {
    std::size_t maxBytes = 4u << 20;
    int maxDepth = 32;
    // Values in the whole document (every element and member counts once).
    std::size_t maxValues = 200000;
    // Members of one object or elements of one array.
    std::size_t maxMembers = 10000;
};

// Files of the designers' content: any size they need, but never deep enough to exhaust the
// stack.
inline constexpr JsonShapeLimits kContentShape{
    .maxBytes = 64u << 20, .maxDepth = 64, .maxValues = 10000000, .maxMembers = 10000000};

// Why the text is beyond the limits, or nothing when it is within them. Says nothing about
// whether the text is valid JSON: the parser decides that.
std::optional<std::string> CheckJsonShape(std::string_view text, const JsonShapeLimits& limits = {});

// Parses text within the limits (without exceptions); discarded, with the reason in *error,
// when it is beyond them or is not valid JSON.
template <class Json>
Json ParseJsonWithin(std::string_view text, const JsonShapeLimits& limits, std::string* error = nullptr) {
    if (auto beyond = CheckJsonShape(text, limits)) {
        if (error) *error = *beyond;
        return Json(Json::value_t::discarded);
    }
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() && error) *error = "not valid JSON";
    return j;
}

}  // namespace oc
