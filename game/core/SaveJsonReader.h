#pragma once
// Tolerant member reads for the save records: a missing member leaves the target as it is,
// a member of the wrong kind is ignored with one log line.

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace save_json {

using Json = nlohmann::ordered_json;

inline void Mistyped(const char* record, const char* member, const char* expected) {
    oc::Log::Warning("save file: {}.{} is not {}; it keeps its default", record, member, expected);
}

// The member, or null when it is missing (or j is not an object).
inline const Json* Member(const Json& j, const char* name) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

inline bool ToInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        out = u > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        out = i > INT_MAX ? INT_MAX : i < INT_MIN ? INT_MIN : static_cast<int>(i);
        return true;
    }
    // 500.0 and 5e2 are the integer 500 (hand edits, other writers); 2.5 or 1e300 are not.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}

inline void ReadInt(const Json& j, const char* record, const char* name, int& out) {
    if (const Json* v = Member(j, name); v && !ToInt(*v, out)) Mistyped(record, name, "an integer");
}

// A number beyond float range (1e39) is clamped to the largest float of its sign, with one log
// line: converting it would give infinity, which writes back as null.
inline void ReadFloat(const Json& j, const char* record, const char* name, float& out) {
    if (const Json* v = Member(j, name)) {
        if (!v->is_number()) {
            Mistyped(record, name, "a number");
            return;
        }
        const double d = v->get<double>();
        constexpr double kMax = std::numeric_limits<float>::max();
        if (d > kMax || d < -kMax) {
            oc::Log::Warning("save file: {}.{} is {}, beyond the range of its kind; clamped", record, name, d);
            out = static_cast<float>(d > 0 ? kMax : -kMax);
            return;
        }
        out = static_cast<float>(d);
    }
}

inline void ReadBool(const Json& j, const char* record, const char* name, bool& out) {
    if (const Json* v = Member(j, name)) {
        if (v->is_boolean()) out = v->get<bool>();
        else Mistyped(record, name, "true or false");
    }
}

inline void ReadString(const Json& j, const char* record, const char* name, std::string& out) {
    if (const Json* v = Member(j, name)) {
        if (v->is_string()) out = v->get<std::string>();
        else if (v->is_null()) out.clear();
        else Mistyped(record, name, "a string");
    }
}

}  // namespace save_json
