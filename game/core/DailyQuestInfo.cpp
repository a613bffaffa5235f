/*
 * Maps a quest to content fields and to save JSON under the same six names. A new member has to be
 * added to all three functions, or it is lost on one of the routes.
 */
#include "game/core/DailyQuestInfo.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/SaveJsonReader.h"

void DailyQuestInfo::DeclareFields(oc::Fields<DailyQuestInfo>& f) {
    f.Add("trackingStat", &DailyQuestInfo::trackingStat);
    f.Add("description", &DailyQuestInfo::description);
    f.Add("requiredAmount", &DailyQuestInfo::requiredAmount);
    f.Add("moneyReward", &DailyQuestInfo::moneyReward);
    f.Add("gemReward", &DailyQuestInfo::gemReward);
    f.Add("claimed", &DailyQuestInfo::claimed);
}

void to_json(nlohmann::ordered_json& j, const DailyQuestInfo& q) {
    // Starts from an empty object, dropping whatever j held; ordered_json then keeps the keys in
    // the order of the assignments below.
    j = nlohmann::ordered_json::object();
    j["trackingStat"] = q.trackingStat;
    j["description"] = q.description;
    j["requiredAmount"] = q.requiredAmount;
    j["moneyReward"] = q.moneyReward;
    j["gemReward"] = q.gemReward;
    j["claimed"] = q.claimed;
}

void from_json(const nlohmann::ordered_json& j, DailyQuestInfo& q) {
    using namespace save_json;
    // Passed to each reader along with the key, naming the record being read.
    constexpr const char* r = "DailyQuestInfo";
    ReadString(j, r, "trackingStat", q.trackingStat);
    ReadString(j, r, "description", q.description);
    ReadInt(j, r, "requiredAmount", q.requiredAmount);
    ReadInt(j, r, "moneyReward", q.moneyReward);
    ReadInt(j, r, "gemReward", q.gemReward);
    ReadBool(j, r, "claimed", q.claimed);
}
