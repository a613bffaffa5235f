/*
 * Replaces whole files through a temporary sibling: the bytes are written and flushed under
 * another name, and only a finished file takes over the target's name. The writer and the cleanup
 * functions meet through the shared temporary suffix, so a leftover from an interrupted write can
 * be found on a later run. Failures come back as false or an empty result, with text in the
 * optional error string where one is taken. A one-shot flag lets a test stop the next write just
 * short of the rename.
 */
#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace oc {

namespace {
bool gCrashBeforeRename = false;

// Returns false so a caller can record the reason and leave in one statement; a null error drops
// the message.
bool Fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

constexpr const char* kTemporarySuffix = ".tmp";

// The suffix follows the full name ("save.json" gives "save.json.tmp") and the folder stays the
// same, because rename cannot cross file systems.
std::filesystem::path TemporaryPath(const std::filesystem::path& path) { return path.string() + kTemporarySuffix; }
}  // namespace

bool RemoveStaleTemporary(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::remove(TemporaryPath(path), ec);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    // Names are gathered first and deleted afterwards, so the folder does not change under the
    // iterator. A missing folder sets ec, and nothing is collected.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == kTemporarySuffix) stale.push_back(it->path());
    for (const auto& f : stale) std::filesystem::remove(f, ec);
}

void AtomicFileTesting::CrashNextWriteBeforeRename() { gCrashBeforeRename = true; }

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return Fail(error, "cannot create folder " + path.parent_path().string() + ": " + ec.message());
    }
    const std::filesystem::path tmp = TemporaryPath(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot write " + tmp.string() + ": " + std::strerror(errno));
    const char* p = content.data();
    std::size_t left = content.size();
    // write may take fewer bytes than offered, so the loop carries on from where it stopped. Empty
    // content skips it and leaves an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is copied before close and unlink, which can overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Fail(error, "cannot write " + tmp.string() + ": " + why);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The flush must come before the rename, or the new name could reach the disk ahead of its
    // data.
    if (::fsync(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, "cannot flush " + tmp.string() + ": " + why);
    }
    ::close(fd);
    // The flag clears itself, and the temporary file stays behind, just as after a real crash.
    if (gCrashBeforeRename) {
        gCrashBeforeRename = false;
        return Fail(error, "simulated crash before renaming " + tmp.string());
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Fail(error, "cannot replace " + path.string() + ": " + why);
    }
    // Make the rename itself durable.
    if (path.has_parent_path()) {
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file sets the fail state on ss, not on in, so it yields an empty string rather than
    // an error.
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return std::move(ss).str();
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix) {
    const std::filesystem::path aside = path.string() + std::string(suffix);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    return ec ? std::filesystem::path{} : aside;
}

}  // namespace oc
