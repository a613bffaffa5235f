/*
 * Ties a folder under the system temp path to an object's lifetime, and declares text file
 * helpers.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace oc::test {

class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device rd;
        // The random number keeps repeated or parallel runs of one test apart; with no test
        // running, the name part is "test".
        path_ = std::filesystem::temp_directory_path() /
                ("overcity-" + std::string(info ? info->name() : "test") + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With ec passed, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& s) const { return path_ / s; }

private:
    std::filesystem::path path_;
};

void WriteText(const std::filesystem::path& file, const std::string& text);
std::string ReadText(const std::filesystem::path& file);

}  // namespace oc::test
