#pragma once
// Whole-file reads and crash-safe writes. A write goes to "<path>.tmp", is flushed to disk
// and then renamed over the target, so a crash at any moment leaves either the old file or
// the new one, never a torn one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace oc {

// Writes content to path atomically, creating missing folders. On failure returns false and
// describes why in *error (when given); the previous file is untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

// The whole file, or nothing (with the reason in *error) when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

// Whether a regular file (or a link to one) exists at path.
bool FileExists(const std::filesystem::path& path);

// Renames a bad file to "<path><suffix>" (replacing an older one) so that good data can be
// written in its place without losing the bad file. Returns the new path, or empty on failure.
std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix = ".bad");

// Removes the temporary file an interrupted atomic write of path left behind; call it before
// the first write of a run. True when one was removed.
bool RemoveStaleTemporary(const std::filesystem::path& path);
// The same for every file of a folder whose names are not known in advance.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

namespace AtomicFileTesting {
// The next atomic write stops after writing and flushing its temporary file, as if the
// process died before the rename; it reports failure.
void CrashNextWriteBeforeRename();
}

}  // namespace oc
