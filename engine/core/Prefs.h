#pragma once
// The preference store: typed values (int, float, string) by key, kept in a JSON file in the
// data directory. Changes are written at the end of the frame in which they happen (and on
// Save), atomically; a failed write is retried later, with a growing pause. A file that cannot be read or parsed is kept aside as "<file>.bad" with
// one log line, and the store starts empty.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/KeptStorage.h"

namespace oc {

class Prefs {
public:
    // An empty path keeps the store in memory only.
    explicit Prefs(std::filesystem::path file = {});
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key of another type reads as the default, as a missing key does.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed; false when the file cannot be written (logged once per
    // run of failures; the values stay in memory and dirty).
    bool Save();
    // The end-of-frame write: after a failure, waits 1, 2, 4 ... (at most 60) seconds of
    // real time before the next try instead of trying every frame. True when written.
    bool SaveIfDue(double realTime);
    bool failing() const { return failing_; }
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    std::size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(std::string_view key, Value v);
    // The key's entry, made (holding 0) when new.
    Value& Entry(std::string_view key);
    void OutOfRange(const std::string& key) const;

    // Keys and their entries live in storage made with the store, so a key's first write in
    // play (a quest's first completion) allocates nothing; beyond it the heap serves. Under
    // AddressSanitizer entries come from the heap (KeptStorage.h).
    static constexpr std::size_t kKeptBytes = 16 * 1024;
    std::filesystem::path file_;
    std::unique_ptr<std::byte[]> kept_ = std::make_unique<std::byte[]>(kKeptBytes);
    std::pmr::monotonic_buffer_resource keptBuffer_{kept_.get(), kKeptBytes};
    std::pmr::unsynchronized_pool_resource keptPool_{&keptBuffer_};
    std::pmr::map<std::pmr::string, Value, std::less<>> values_{
        kKeepFreedStorage ? static_cast<std::pmr::memory_resource*>(&keptPool_) : std::pmr::new_delete_resource()};
    bool dirty_ = false;
    bool failing_ = false;
    double retryAt_ = 0;
    double retryDelay_ = 0;
};

}  // namespace oc
