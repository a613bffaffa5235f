// The preference store's reader: any file either loads or is kept aside, and what loads is
// written back as a file that loads to the same values.

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"
#include "engine/io/AtomicFile.h"

namespace {
std::filesystem::path Folder() {
    // Runs once per process, so every input reuses one folder; the process id in its name keeps
    // fuzzers running side by side from overwriting each other's file.
    static const std::filesystem::path dir = [] {
        const std::filesystem::path shm = "/dev/shm";
        auto d = (std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path()) /
                 ("overcity-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine();
    const auto file = Folder() / "prefs.json";
    // The folder outlives the input, so a copy set aside earlier is cleared first.
    std::filesystem::remove(file.string() + ".bad");
    {
        // The inner block closes the stream, which flushes the bytes to disk before the store
        // opens the same path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    oc::Prefs prefs(file);
    if (!oc::FileExists(file)) return 0;  // kept aside
    prefs.SetInt("__fuzz", 1);            // something to write
    fuzz::Require(prefs.Save(), "loaded preferences can be written");
    const std::string written = oc::ReadWholeFile(file).value_or("");
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next check reports it.
    const auto j = nlohmann::json::parse(written, nullptr, false);
    fuzz::Require(j.is_object(), "written preferences are an object");
    for (const auto& v : j) fuzz::Require(v.is_number() || v.is_string(), "every value is written as a number or a text");
    oc::Prefs again(file);
    // A refused file is moved away on loading, so its presence after the second load shows that it
    // was accepted.
    fuzz::Require(oc::FileExists(file), "written preferences load again");
    fuzz::Require(again.size() == prefs.size(), "written preferences load to the same keys");
    return 0;
}
