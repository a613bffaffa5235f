/*
 * Walks the text once and stops at the first limit it passes, allocating little more than one
 * counter per open container. It follows only strings, brackets and commas, and leaves everything
 * else to the parser.
 */
#include "engine/io/JsonShape.h"

#include <vector>

#include <fmt/format.h>

namespace oc {

std::optional<std::string> CheckJsonShape(std::string_view text, const JsonShapeLimits& limits) {
    if (text.size() > limits.maxBytes)
        return fmt::format("{} bytes, more than the {} a file of this kind may hold", text.size(), limits.maxBytes);
    // Per open container, the commas seen at its own level.
    std::vector<std::size_t> commas;
    commas.reserve(static_cast<std::size_t>(limits.maxDepth) + 1);
    // The root counts as one and each comma adds one, so [1,2,3] counts 3 values.
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (static_cast<int>(commas.size()) >= limits.maxDepth)
                    return fmt::format("nested deeper than {} levels", limits.maxDepth);
                commas.push_back(0);
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored here; the parser rejects it.
                if (!commas.empty()) commas.pop_back();
                break;
            case ',':
                if (++values > limits.maxValues) return fmt::format("more than {} values", limits.maxValues);
                // Commas separate members, so with a limit of 3 the third comma already announces
                // a fourth member.
                if (!commas.empty() && ++commas.back() >= limits.maxMembers)
                    return fmt::format("more than {} members in one object or list", limits.maxMembers);
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace oc
