#pragma once
// Built navigation tiles kept in a folder between runs. A build is named by a hash of
// everything it reads (the static geometry, the building footprints, the settings), so a
// stored build is only ever used for exactly the same input; a file that is torn, damaged or
// of another format is ignored (and replaced by the next store). Recast builds the City's
// mesh in about 0.1 s of CPU, a third of a five-minute headless session.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oc {

class NavMeshCache {
public:
    struct Tile {
        int index = 0;     // tile number, row by row
        std::string data;  // Detour's tile data as built
    };

    // Running 64-bit FNV-1a over the bytes of a build's input.
    class Key {
    public:
        void Add(const void* bytes, std::size_t size);
        template <class T>
        void AddAll(const std::vector<T>& v) {
            Add(v.data(), v.size() * sizeof(T));
        }
        std::uint64_t value() const { return h_; }

    private:
        std::uint64_t h_ = 14695981039346656037ull;
    };

    // An empty folder keeps nothing.
    explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool enabled() const { return !folder_.empty(); }

    // The tiles stored under key, or nothing when none are or the file is not sound.
    std::optional<std::vector<Tile>> Load(std::uint64_t key) const;
    // Best effort: a folder that cannot be written is logged once per store and skipped.
    void Store(std::uint64_t key, const std::vector<Tile>& tiles) const;

    std::filesystem::path FileOf(std::uint64_t key) const;

private:
    std::filesystem::path folder_;
};

}  // namespace oc
