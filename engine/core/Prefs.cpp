/*
 * Loads typed values from a JSON object into a sorted map, answers lookups from that map and
 * writes it back on Save. Setters and deletions mark the store dirty only when they change
 * something, which lets Save skip the file otherwise. Without a path, Load reads nothing and Save
 * just clears the flag and reports success.
 */
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace oc {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Prefs::Load() {
    values_.clear();
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    auto text = ReadWholeFile(file_, &error);
    // Parsing runs with exceptions off and yields a discarded value on bad syntax. A failed read
    // is given the same value, so one branch handles both, along with valid JSON that is not an
    // object, such as an array.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        const auto aside = KeepAside(file_);
        Log::Warning("preferences {} are unreadable ({}); kept aside as {} and starting from defaults",
                     file_.string(), text ? "not a JSON object" : error, aside.string());
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // The JSON number form picks the type: 3 loads as an int and 3.0 as a float. GetFloat on a
        // key stored as 3 therefore returns its fallback.
        if (v.is_number_integer()) values_[it.key()] = static_cast<int>(v.get<long long>());
        else if (v.is_number_float()) values_[it.key()] = v.get<float>();
        else if (v.is_string()) values_[it.key()] = v.get<std::string>();
        else Log::Warning("preference \"{}\" in {} is neither a number nor a string; ignored", it.key(), file_.string());
    }
}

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

// Equality covers the type as well as the value, so replacing int 1 with float 1 counts as a
// change. Setting an equal value leaves the dirty flag alone and causes no write.
void Prefs::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    if (it != values_.end()) it->second = std::move(v);
    else values_.emplace(std::string(key), std::move(v));
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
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
    if (!dirty_ || file_.empty()) {
        dirty_ = false;
        return true;
    }
    // The ordered object keeps insertion order and the map iterates by key, so the file lists its
    // keys sorted.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v)) j[k] = std::get<int>(v);
        // Doubles print as written ("0.5"), floats with their binary noise.
        else if (std::holds_alternative<float>(v)) j[k] = static_cast<double>(std::get<float>(v));
        else j[k] = std::get<std::string>(v);
    }
    std::string error;
    if (!WriteFileAtomically(file_, j.dump(2) + "\n", &error)) {
        Log::Warning("preferences not saved: {}", error);
        // The dirty flag stays set here, so a later Save tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace oc
