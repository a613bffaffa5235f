#include "game/quests/DailyQuestSlot.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/quests/DailyQuestUI.h"

OC_REGISTER_COMPONENT(DailyQuestSlot)

void DailyQuestSlot::DeclareFields(oc::Fields<DailyQuestSlot>& f) {
    f.Add("moneyIcon", &DailyQuestSlot::moneyIcon);
    f.Add("gemIcon", &DailyQuestSlot::gemIcon);
    f.Add("description", &DailyQuestSlot::description);
    f.Add("rewardIcon", &DailyQuestSlot::rewardIcon);
    f.Add("rewardAmount", &DailyQuestSlot::rewardAmount);
    f.Add("progress", &DailyQuestSlot::progress);
    f.Add("buttonText", &DailyQuestSlot::buttonText);
    f.Add("claimBtn", &DailyQuestSlot::claimBtn);
    f.Add("quest", &DailyQuestSlot::quest);
}

std::string DailyQuestSlot::FormatMoney(int money) {
    // Tenths of a thousand, halves rounded away from zero, in integers so that 1250 reads
    // 1.3K and not whatever the nearest double rounds to.
    const std::int64_t m = money;
    const std::int64_t tenths = m >= 0 ? (m + 50) / 100 : -((-m + 50) / 100);
    const std::int64_t whole = tenths / 10, frac = tenths % 10;
    const char* sign = tenths < 0 && whole == 0 ? "-" : "";
    if (frac == 0) return fmt::format("{}{}K", sign, whole);
    return fmt::format("{}{}.{}K", sign, whole, frac < 0 ? -frac : frac);
}

void DailyQuestSlot::SetUp(const DailyQuestInfo& questInfo) {
    quest = questInfo;
    if (description) description->SetText(questInfo.description);
    if (progress)
        progress->SetText(std::to_string(std::min(questInfo.requiredAmount, DailyQuestUI::Progress(questInfo))) + "/" +
                          std::to_string(questInfo.requiredAmount));
    const bool gems = questInfo.moneyReward <= 0;
    if (rewardIcon) rewardIcon->sprite = gems ? gemIcon : moneyIcon;
    if (rewardAmount) rewardAmount->SetText(gems ? std::to_string(questInfo.gemReward) : FormatMoney(questInfo.moneyReward));
    if (buttonText) buttonText->SetText(questInfo.claimed ? "Claimed" : "Claim");
    if (claimBtn) claimBtn->interactable = !questInfo.claimed && DailyQuestUI::CheckComplete(questInfo);
}

bool DailyQuestSlot::Claim() {
    // The button is disabled for these; a press that still arrives (code, a stale row) must
    // not pay twice.
    if (quest.claimed || !DailyQuestUI::CheckComplete(quest)) return false;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return false;
    // The row holds a copy; the profile's record is the one that is saved. Equal records are
    // interchangeable, so the first unclaimed equal one is this row's.
    auto& day = profile->currentDailyQuests;
    const auto it = std::find(day.begin(), day.end(), quest);
    if (it == day.end()) return false;
    profile->AddGem(quest.gemReward, CurrencyCause::DailyQuest);
    profile->AddMoney(quest.moneyReward, CurrencyCause::DailyQuest);
    it->claimed = true;
    quest.claimed = true;
    return true;
}
