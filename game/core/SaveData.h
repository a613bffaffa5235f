#pragma once
// The records of the save file. Every record has one to_json/from_json pair; writing keeps
// the member order of the file format, reading is tolerant (see from_json below).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TypeRegistry.h"
#include "game/core/DailyQuestInfo.h"
#include "game/core/WeaponSkinType.h"

struct SaveData {
    // An item of the character controller's item database and how many of it.
    struct ItemData {
        int id = 0;
        int count = 0;
        bool operator==(const ItemData&) const = default;
        static void DeclareFields(oc::Fields<ItemData>& f) {
            f.Add("id", &ItemData::id);
            f.Add("count", &ItemData::count);
        }
    };
    // Gems paid into the travel point between two maps.
    struct AdjoinPair {
        std::string point1;
        std::string point2;
        int value = 0;
        AdjoinPair() = default;
        AdjoinPair(std::string p1, std::string p2, int v) : point1(std::move(p1)), point2(std::move(p2)), value(v) {}
        bool operator==(const AdjoinPair&) const = default;
    };

    float health = 0;
    int gem = 0;
    int money = 0;
    std::string lastMap;
    std::optional<std::string> modelID;                // null in a new record
    std::optional<std::vector<ItemData>> itemList;     // null in a new record
    std::vector<AdjoinPair> adjoinPointCurrency;
    std::map<std::string, std::vector<int>> gemInMap;  // scene name to gem indices
    std::vector<bool> modelStatus;                     // always written empty, ignored when read
    std::map<std::string, int> unlockProgressDict;
    std::map<WeaponSkinType, std::optional<std::string>> currentWeaponSkin;  // null: nothing chosen
    std::vector<DailyQuestInfo> currentDailyQuests;

    bool operator==(const SaveData&) const = default;
};

using ItemData = SaveData::ItemData;
using AdjoinPair = SaveData::AdjoinPair;

// "health" is always written with a fraction (100 as 100.0); "modelStatus" is written
// empty; weapon types are keyed by name ("Pistol" ... "LaserRifle"), an unchosen skin as null.
void to_json(nlohmann::ordered_json& j, const SaveData& s);
// Missing members keep the new-record values; unknown members are ignored; a mistyped member
// is ignored with one log line; an explicit null list or map reads as empty.
void from_json(const nlohmann::ordered_json& j, SaveData& s);

void to_json(nlohmann::ordered_json& j, const SaveData::ItemData& i);
void from_json(const nlohmann::ordered_json& j, SaveData::ItemData& i);
void to_json(nlohmann::ordered_json& j, const SaveData::AdjoinPair& p);
void from_json(const nlohmann::ordered_json& j, SaveData::AdjoinPair& p);

// The save file's text for a record: two-space indentation, one member per line, no final
// newline. Never throws (text that is not UTF-8 is replaced).
std::string SaveDataToText(const SaveData& s);
// Parses a save file's text; nothing (with the reason in *error) when it is not a JSON object
// or is beyond the size, depth or member count a save file may have.
std::optional<SaveData> SaveDataFromText(const std::string& text, std::string* error = nullptr);
