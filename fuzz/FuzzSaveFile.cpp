// The save file reader: any text either reads as a profile or is refused, and what it reads
// is written back as a file that reads again to the same profile.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/core/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine();
    const auto parsed = SaveDataFromText(fuzz::Text(data, size));
    if (!parsed) return 0;
    const std::string written = SaveDataToText(*parsed);
    const auto again = SaveDataFromText(written);
    fuzz::Require(again.has_value(), "a written save reads back");
    fuzz::Require(SaveDataToText(*again) == written, "a written save is written again byte for byte");
    const auto j = nlohmann::json::parse(written, nullptr, false);
    fuzz::Require(j.is_object() && j["health"].is_number() && j["money"].is_number_integer() && j["money"] >= 0,
                  "health is a number and money an integer of at least 0");
    return 0;
}
