#pragma once
// One daily quest of the day, as the profile keeps and saves it. Its rules belong to the
// daily quest panel.

#include <string>

#include <nlohmann/json.hpp>

namespace oc {
template <class T>
class Fields;
}

struct DailyQuestInfo {
    std::string trackingStat;  // name of the integer preference that counts progress
    std::string description;
    int requiredAmount = 0;
    int moneyReward = 0;
    int gemReward = 0;
    bool claimed = false;
    bool operator==(const DailyQuestInfo&) const = default;

    // The same six members as content fields (the daily quest catalogue).
    static void DeclareFields(oc::Fields<DailyQuestInfo>& f);
};

// Members in this order: trackingStat, description, requiredAmount, moneyReward, gemReward,
// claimed. Reading keeps the defaults of missing or mistyped members.
void to_json(nlohmann::ordered_json& j, const DailyQuestInfo& q);
void from_json(const nlohmann::ordered_json& j, DailyQuestInfo& q);
