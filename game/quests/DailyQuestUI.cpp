/*
 * Runs the daily quest panel from its badge to its rows. OnCreate works out from a stored date
 * whether a new set is due, and OnStart relies on that flag when it decides whether the panel
 * opens by itself. The draw waits for Open, which copies catalogue entries into the profile's day
 * set. From then on the profile's set is the source: ArrangeQuest reads it again after an opening
 * or a claim and refills the rows. Progress is not kept in the quests but read from counters in
 * the preferences, so it is current whenever it is asked for.
 */
#include "game/quests/DailyQuestUI.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/MainMenu.h"
#include "game/quests/DailyQuestSlot.h"

OC_REGISTER_COMPONENT(DailyQuestUI)

namespace {

// Whole local days from the stored date to today; nothing when the key is missing or does
// not read back as a date.
std::optional<long long> DaysSince(oc::Engine& engine, const char* key) {
    if (!engine.prefs().HasKey(key)) return std::nullopt;
    const auto stored = oc::CivilDate::ParseShortDate(engine.prefs().GetString(key));
    if (!stored) return std::nullopt;
    // Signed: a date stored yesterday gives 1, today's gives 0 and tomorrow's gives -1, which is
    // how callers recognise a clock set back.
    return engine.time().wallClock().Today().DayNumber() - stored->DayNumber();
}

void GiveClickSound(oc::Button* button) {
    // A button that already carries a ClickSound is left alone, so a button reached twice does not
    // get a second one.
    if (button && !button->GetComponent<ClickSound>()) button->object().AddComponent<ClickSound>();
}

}  // namespace

void DailyQuestUI::DeclareFields(oc::Fields<DailyQuestUI>& f) {
    f.Add("openBtn", &DailyQuestUI::openBtn);
    f.Add("closeBtn", &DailyQuestUI::closeBtn);
    f.Add("reminder", &DailyQuestUI::reminder);
    f.Add("slotList", &DailyQuestUI::slotList);
    f.Add("anim", &DailyQuestUI::anim);
    f.Add("persistentQuestData", &DailyQuestUI::persistentQuestData);
}

int DailyQuestUI::Progress(const DailyQuestInfo& quest) {
    oc::Engine* e = oc::Engine::CurrentOrNull();
    // A quest without a tracking stat counts as 0, as does a call made while no engine exists.
    return e && !quest.trackingStat.empty() ? e->prefs().GetInt(quest.trackingStat, 0) : 0;
}

// The comparison includes equality: 3 of 3 is complete. A required amount of 0 is complete from
// the start.
bool DailyQuestUI::CheckComplete(const DailyQuestInfo& quest) { return Progress(quest) >= quest.requiredAmount; }

void DailyQuestUI::OnCreate() {
    // Less than one whole day since the last draw (or a date in the future): today's set is
    // drawn already. An unreadable date counts as a past day.
    const auto days = DaysSince(engine(), kDateKey);
    // No readable date gives true, yesterday (1) gives true, today (0) and tomorrow (-1) give
    // false. OnStart and Open both depend on this value.
    resetMission = !(days && *days < 1);
    // The badge: a new day's quests to draw, or one of today's to claim.
    ShowReminder(resetMission || AnyToClaim());

    const oc::Ref<DailyQuestUI> self(this);
    for (const oc::Ref<DailyQuestSlot>& row : slotList) {
        if (!row || !row->claimBtn) continue;
        const oc::Ref<DailyQuestSlot> slot = row;
        // The handler keeps refs to the panel and to its own row, and tests both before it acts on
        // a click.
        row->claimBtn->onClick.Subscribe([self, slot] {
            if (self && slot) self->OnClaim(*slot);
        });
        GiveClickSound(row->claimBtn.get());
    }
    if (closeBtn) closeBtn->onClick.Subscribe([self] {
        if (self) self->Close();
    });
    if (openBtn) openBtn->onClick.Subscribe([self] {
        if (self) self->Open();
    });
    GiveClickSound(closeBtn.get());
    GiveClickSound(openBtn.get());
}

bool DailyQuestUI::DailyRewardDue() const {
    const auto days = DaysSince(engine(), kRewardDateKey);
    // The same day rule as for the quests: a missing or unreadable date means due, a future one
    // does not.
    return !days || *days >= 1;
}

void DailyQuestUI::OnStart() {
    const bool rewardDue = DailyRewardDue();
    // Closing comes before the possible Open, so that the opening tween is the last one started
    // when the panel opens by itself.
    Close();
    // Opens by itself only on a day whose quests were drawn already, and never on top of the
    // daily reward.
    if (!resetMission && !rewardDue && AnyToClaim()) Open();
}

bool DailyQuestUI::AnyToClaim() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return false;
    const auto& day = profile->currentDailyQuests;
    return std::any_of(day.begin(), day.end(), [](const DailyQuestInfo& q) { return !q.claimed && CheckComplete(q); });
}

void DailyQuestUI::OnClaim(DailyQuestSlot& slot) {
    // The badge goes off first because ArrangeQuest can only turn it on: it comes back if another
    // quest is still waiting to be claimed.
    ShowReminder(false);
    slot.Claim();
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
    // Must follow the claim, since the rows are filled from the profile's set: the quest just
    // claimed now sorts into the last group.
    ArrangeQuest();
}

void DailyQuestUI::ShowReminder(bool on) {
    if (reminder) reminder->object().SetActive(on);
}

void DailyQuestUI::Close() {
    if (anim) anim->PlayBackwards();
}

void DailyQuestUI::Open() {
    if (MainMenu* menu = MainMenu::Instance()) menu->ClosePopUp();
    if (anim) anim->Restart();
    // Clearing the flag and storing today's date makes this branch run once per day: later
    // openings, and panels created later today, keep the drawn set.
    if (resetMission) {
        resetMission = false;
        engine().prefs().SetString(kDateKey, engine().time().wallClock().Today().ShortDateText());
        ShowReminder(false);
        ResetMission();
    }
    ArrangeQuest();
}

void DailyQuestUI::ResetMission() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    auto& day = profile->currentDailyQuests;
    day.clear();

    std::vector<int> candidates;
    // Holds catalogue indices, not entries, so that a drawn one can be struck out without touching
    // the catalogue.
    for (int i = 0; i < static_cast<int>(persistentQuestData.size()); ++i) candidates.push_back(i);
    if (candidates.size() < slotList.size())
        oc::Log::Warning("DailyQuestUI: the catalogue has {} quests for {} rows; add quests to persistentQuestData, the "
                         "extra rows stay hidden",
                         candidates.size(), slotList.size());
    std::vector<int> chosen;
    for (size_t row = 0; row < slotList.size() && !candidates.empty(); ++row) {
        // pick is a position among the remaining candidates, not a catalogue index. With 1 already
        // drawn from five entries, candidates are 0, 2, 3, 4 and a pick of 1 means entry 2.
        const int pick = engine().random().Range(0, static_cast<int>(candidates.size()));
        const int index = candidates[pick];
        candidates.erase(candidates.begin() + pick);
        // Inserting at the upper bound keeps the list sorted whatever the draw order: 2 put into
        // 1, 4 gives 1, 2, 4.
        chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), index), index);
    }
    oc::Prefs& prefs = engine().prefs();
    for (const int index : chosen) {
        const DailyQuestInfo& entry = persistentQuestData[index];
        // Progress counts from the draw, not from midnight. Quests that share a stat also share
        // its counter.
        if (!entry.trackingStat.empty()) prefs.SetInt(entry.trackingStat, 0);
        // The day's set gets a copy, so marking a quest claimed there leaves the catalogue entry
        // unclaimed for later draws.
        day.push_back(entry);
    }
    profile->SaveGame();
}

void DailyQuestUI::ArrangeQuest() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    std::vector<DailyQuestInfo> ordered;
    const auto& day = profile->currentDailyQuests;
    // The three passes have mutually exclusive conditions, so each quest lands in one group.
    // Stored as open, claimed, claimable, they come out as claimable, open, claimed.
    for (const DailyQuestInfo& q : day)
        if (!q.claimed && CheckComplete(q)) ordered.push_back(q);
    // Has to stay between the first and second pass: here the list holds claimable quests alone,
    // while further down any quest would light the badge.
    if (!ordered.empty()) ShowReminder(true);
    for (const DailyQuestInfo& q : day)
        if (!q.claimed && !CheckComplete(q)) ordered.push_back(q);
    for (const DailyQuestInfo& q : day)
        if (q.claimed) ordered.push_back(q);

    for (size_t i = 0; i < slotList.size(); ++i) {
        DailyQuestSlot* row = slotList[i].get();
        if (!row) continue;
        row->object().SetActive(i < ordered.size());
        if (i < ordered.size()) row->SetUp(ordered[i]);
    }
}
