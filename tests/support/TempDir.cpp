/*
 * Whole-file text helpers using binary mode, so line endings survive a round trip unchanged.
 */
#include "support/TempDir.h"

#include <fstream>
#include <sstream>

namespace oc::test {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that can't be opened yields an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace oc::test
