/*
 * Turns a list of tiles into one binary file per key and back. Store builds the whole image in
 * memory, ends it with a checksum and renames a finished temporary file into place. Load checks
 * size and magic, then the checksum, then the key, and only then walks the tiles; a mismatch gives
 * no tiles and one log line. Numbers are stored as raw memory, so the files suit machines with the
 * same byte order.
 */
#include "engine/navigation/NavMeshCache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace oc {

namespace {

constexpr char kMagic[8] = {'O', 'C', 'N', 'A', 'V', 'M', 'S', '1'};

template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Reads from the front of the view and shortens it. memcpy is used because the bytes may be
// unaligned; when too few remain, both arguments stay as they were.
template <class T>
bool Get(std::string_view& in, T& v) {
    if (in.size() < sizeof(T)) return false;
    std::memcpy(&v, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return true;
}

std::uint64_t Checksum(std::string_view bytes) {
    NavMeshCache::Key k;
    k.Add(bytes.data(), bytes.size());
    return k.value();
}

}  // namespace

void NavMeshCache::Key::Add(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        // FNV-1a mixes the byte in before multiplying, and the product wraps modulo 2^64. Only the
        // byte sequence counts: adding "ab" then "c" gives the same key as "a" then "bc".
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

std::filesystem::path NavMeshCache::FileOf(std::uint64_t key) const {
    // The key is padded to 16 hex digits: 255 becomes navmesh-00000000000000ff.bin.
    return folder_ / fmt::format("navmesh-{:016x}.bin", key);
}

// Layout: magic, key, tile count, then per tile its index, size and bytes, then a checksum of
// everything before it.
std::optional<std::vector<NavMeshCache::Tile>> NavMeshCache::Load(std::uint64_t key) const {
    if (!enabled()) return std::nullopt;
    const std::filesystem::path file = FileOf(key);
    // A missing file is the normal first-run case, so it is not logged.
    if (!FileExists(file)) return std::nullopt;
    const std::optional<std::string> text = ReadWholeFile(file);
    auto bad = [&](const char* why) -> std::optional<std::vector<Tile>> {
        Log::Info("Navigation: the stored mesh {} is not used ({}); building it", file.string(), why);
        return std::nullopt;
    };
    if (!text) return bad("unreadable");
    std::string_view all(*text);
    // The smallest file is 28 bytes: 8 of magic, 8 of key, 4 of count and 8 of checksum. This
    // check also keeps the size - 8 below from wrapping.
    if (all.size() < sizeof(kMagic) + 8 + 4 + 8 || std::memcmp(all.data(), kMagic, sizeof(kMagic)) != 0)
        return bad("not a stored mesh");
    std::uint64_t sum = 0;
    std::memcpy(&sum, all.data() + all.size() - 8, 8);
    std::string_view in = all.substr(0, all.size() - 8);
    if (Checksum(in) != sum) return bad("damaged");
    in.remove_prefix(sizeof(kMagic));
    std::uint64_t storedKey = 0;
    std::uint32_t count = 0;
    if (!Get(in, storedKey) || !Get(in, count) || storedKey != key) return bad("another build");
    std::vector<Tile> tiles;
    for (std::uint32_t i = 0; i < count; ++i) {
        Tile t;
        std::uint32_t size = 0;
        // The size is compared with the bytes left before it is used, so a wrong one cannot read
        // past the end.
        if (!Get(in, t.index) || !Get(in, size) || size == 0 || in.size() < size) return bad("truncated");
        t.data.assign(in.data(), size);
        in.remove_prefix(size);
        tiles.push_back(std::move(t));
    }
    if (!in.empty()) return bad("trailing bytes");
    return tiles;
}

void NavMeshCache::Store(std::uint64_t key, const std::vector<Tile>& tiles) const {
    if (!enabled()) return;
    std::string out(kMagic, sizeof(kMagic));
    Put(out, key);
    Put(out, static_cast<std::uint32_t>(tiles.size()));
    for (const Tile& t : tiles) {
        Put(out, t.index);
        Put(out, static_cast<std::uint32_t>(t.data.size()));
        out += t.data;
    }
    // The checksum is computed before Put appends it, so it covers everything except itself.
    Put(out, Checksum(out));
    // A name of this process's own, so that sessions storing the same mesh side by side never
    // write into one temporary file; the rename is atomic.
    const std::filesystem::path file = FileOf(key);
    const std::filesystem::path temp = folder_ / fmt::format("{}.{}.tmp", file.filename().string(), ::getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) {
            Log::Info("Navigation: cannot store the mesh in {}", folder_.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Info("Navigation: cannot store the mesh in {}: {}", folder_.string(), ec.message());
        std::filesystem::remove(temp, ec);
    }
}

}  // namespace oc
