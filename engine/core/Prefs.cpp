/*
 * Holds preferences in memory as int, float or string values and mirrors them in a JSON file. The
 * constructor loads the file once; after that the getters read only values_, and setters and
 * deletions mark the store dirty when something really changes. Save writes the whole store when
 * it is dirty, and SaveIfDue, meant to be called repeatedly with a running clock, adds growing
 * waits after failures. A failed write leaves the store dirty, so no change is dropped.
 */
#include "engine/core/Prefs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ExpectedAllocations.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonShape.h"

namespace oc {

namespace {
// A preference file the game writes holds a few dozen flat keys.
constexpr JsonShapeLimits kPrefsShape{.maxBytes = 1u << 20, .maxDepth = 8, .maxValues = 20000, .maxMembers = 20000};
constexpr double kFloatMax = std::numeric_limits<float>::max();
// Failed writes are retried after 1, 2, 4 ... seconds, at most a minute apart.
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 60;
}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    // A write cut short by a crash leaves its temporary file behind.
    if (!file_.empty()) RemoveStaleTemporary(file_);
    Load();
}

void Prefs::Load() {
    values_.clear();
    if (file_.empty()) return;
    std::error_code ec;
    // A missing file is a normal first start: the store stays empty and nothing is logged.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    auto text = ReadWholeFile(file_, &error);
    // Starting out discarded lets a failed read, a file beyond the shape limits and a parse error
    // all end in the same branch below.
    nlohmann::json j(nlohmann::json::value_t::discarded);
    if (text) {
        // The shape is checked on the raw text, so a file beyond the limits is never parsed.
        if (auto beyond = CheckJsonShape(*text, kPrefsShape)) error = *beyond;
        else if (j = nlohmann::json::parse(*text, nullptr, false); j.is_discarded() || !j.is_object()) error = "not a JSON object";
    }
    if (j.is_discarded() || !j.is_object()) {
        const auto aside = KeepAside(file_);
        Log::Warning("preferences {} are unreadable ({}); kept aside as {} and starting from defaults",
                     file_.string(), error, aside.string());
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // Numbers beyond the range of their kind are held at its ends, never converted wrapped.
        if (v.is_number_unsigned()) {
            // Unsigned must be tested first, because is_number_integer is also true for unsigned
            // numbers, and a huge one read as signed could turn negative. Here 3000000000 becomes
            // 2147483647.
            const auto u = v.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) OutOfRange(it.key());
            Entry(it.key()) = static_cast<int>(std::min<unsigned long long>(u, INT_MAX));
        } else if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            if (i > INT_MAX || i < INT_MIN) OutOfRange(it.key());
            Entry(it.key()) = static_cast<int>(std::clamp<long long>(i, INT_MIN, INT_MAX));
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (d > kFloatMax || d < -kFloatMax) OutOfRange(it.key());
            // A file value of 1e39 is held at the largest float, about 3.4e38.
            Entry(it.key()) = static_cast<float>(std::clamp(d, -kFloatMax, kFloatMax));
        } else if (v.is_string()) Entry(it.key()) = v.get<std::string>();
        else Log::Warning("preference \"{}\" in {} is neither a number nor a string; ignored", it.key(), file_.string());
    }
}

void Prefs::OutOfRange(const std::string& key) const {
    Log::Warning("preference \"{}\" in {} is beyond the range of its kind; held at its limit", key, file_.string());
}

// The stored kind must match, as in the other getters: nothing is converted, so a key holding the
// float 2.0 gives the fallback here.
int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                   : std::string(fallback);
}

// Finds the key's value or adds an empty one to be assigned. It leaves dirty_ alone, so loading a
// file does not cause it to be written back.
Prefs::Value& Prefs::Entry(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple()).first;
    return it->second;
}

void Prefs::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    // Setting an equal value causes no write. The kind is part of the comparison, so replacing the
    // int 1 with the float 1 counts as a change.
    if (it != values_.end() && it->second == v) return;
    if (it != values_.end()) it->second = std::move(v);
    else values_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::move(v)));
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) {
    // The file cannot hold infinity or NaN: either would be written as null and lost.
    if (std::isnan(value)) {
        Log::Warning("preference \"{}\" set to NaN; the previous value is kept", key);
        return;
    }
    Set(key, std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
}
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Prefs::Save() {
    ExpectedAllocations writing;
    // Without a file the values live only in memory, and Save still reports success.
    if (!dirty_ || file_.empty()) {
        dirty_ = false;
        return true;
    }
    // The keyed object writes in the store's own (sorted) order; the ordered one would look
    // every key up one by one.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        auto& entry = j[std::string(k)];
        // The kind survives a reload: the int 2 is written as 2, the float 2 as 2.0.
        if (std::holds_alternative<int>(v)) entry = std::get<int>(v);
        // Doubles print as written ("0.5"), floats with their binary noise.
        else if (std::holds_alternative<float>(v)) entry = static_cast<double>(std::get<float>(v));
        else entry = std::get<std::string>(v);
    }
    std::string error;
    // With the replace handler, invalid UTF-8 in a string is written as a replacement character;
    // the default handler would throw.
    if (!WriteFileAtomically(file_, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &error)) {
        // Only the first failure in a row is logged, so retries do not flood the log.
        if (!failing_) Log::Warning("preferences not saved: {}; kept in memory and retried later", error);
        failing_ = true;
        return false;
    }
    if (failing_) Log::Info("preferences saved again after failed writes");
    failing_ = false;
    retryDelay_ = 0;
    dirty_ = false;
    return true;
}

// False means either that nothing was due or that the write failed. realTime must come from the
// same clock on each call, since retryAt_ is compared with it.
bool Prefs::SaveIfDue(double realTime) {
    if (!dirty_ || realTime < retryAt_) return false;
    if (Save()) return true;
    // A first failure at time 10 sets the next try to 11, and a failure then sets it to 13. After
    // a wait of 32 seconds doubling would give 64, which is held at 60.
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2, kLongestRetrySeconds);
    retryAt_ = realTime + retryDelay_;
    return false;
}

}  // namespace oc
