/*
 * Draws quest offers from a pool and takes the chosen line from start to result screen. OnStart
 * fills the pool; the draw methods write rewards into the line itself, so a later draw of the same
 * line overwrites them. StartQuestLine makes a line current and subscribes to its end, and the two
 * routines then report to the HUD. The draws share candidates_, whose content lasts only until the
 * next draw.
 */
#include "game/quests/QuestManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/render/Sprite.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/HudViews.h"
#include "game/core/UIControl.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"

OC_REGISTER_COMPONENT(QuestManager)

void QuestManager::DeclareFields(oc::Fields<QuestManager>& f) {
    f.Add("obstacleLayer", &QuestManager::obstacleLayer);
    f.Add("mobDict", &QuestManager::mobDict);
    f.Add("questDisplayDict", &QuestManager::questDisplayDict);
    f.Add("PfQuestIndicator", &QuestManager::PfQuestIndicator);
    f.Add("PfMMapGuide", &QuestManager::PfMMapGuide);
}

QuestManager* QuestManager::Instance() { return oc::SceneSingleton<QuestManager>::Instance(); }

bool QuestManager::HaveInstance() { return oc::SceneSingleton<QuestManager>::HaveInstance(); }

void QuestManager::OnCreate() {
    oc::SceneSingleton<QuestManager>::Register(this);
    for (auto& [name, list] : mobDict) {
        if (!MobTypeFromName(name)) oc::Log::Warning("QuestManager: mobDict key \"{}\" is no enemy kind (Thug, Police, Boss, VIP); it is never drawn", name);
        // Summed with the city, not at a fight's first draw (the draw itself is the same).
        list.Init();
    }
    for (const auto& [name, sprites] : questDisplayDict)
        if (!QuestTypeFromName(name)) oc::Log::Warning("QuestManager: questDisplayDict key \"{}\" is no quest category (Race, Heist, Fight, Boss); it is never shown", name);
}

void QuestManager::OnStart() {
    // Until the tutorial has been recorded in the preferences the ground guide is on from the
    // start; otherwise it waits for the first StartQuestLine.
    showGroundGuide = !engine().prefs().HasKey("TutorialShown");
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) {
        // The leading colons name the global type, which the member UIControl hides inside this
        // class.
        if (::UIControl* hud = stage->UIControl.get())
            if (QuestUIControl* questHud = hud->questView().quests.get()) UIControl = questHud;
        // A revive at the spawn point ends the running line.
        stage->stopQuestLine = [self = oc::Ref<QuestManager>(this)] {
            // The stage holds on to this callback, so the reference is tested in case the manager
            // has gone by then.
            if (self) self->StopCurrentQuestLine();
        };
    }
    questLines.clear();
    for (QuestLine* line : object().GetComponentsInChildren<QuestLine>(true)) {
        questLines.emplace_back(line);
        DrawDisplay(*line);
    }
    // A draw can collect at most the whole pool, so candidates_ does not have to grow later.
    candidates_.reserve(questLines.size());
}

void QuestManager::DrawDisplay(QuestLine& line) {
    auto it = questDisplayDict.find(std::string(QuestTypeName(line.type)));
    if (it == questDisplayDict.end() || it->second.empty()) {
        line.display = nullptr;
        return;
    }
    // The upper bound of Range is exclusive: three pictures give index 0 to 2.
    line.display = it->second[engine().random().Range(0, static_cast<int>(it->second.size()))];
}

QuestLine* QuestManager::Pick(const std::vector<QuestLine*>& candidates) {
    // Checked before the draw, as an empty list has no valid index.
    if (candidates.empty()) return nullptr;
    QuestLine* line = candidates[engine().random().Range(0, static_cast<int>(candidates.size()))];
    DrawDisplay(*line);
    return line;
}

QuestLine* QuestManager::GetRandomQuestLine(std::optional<QuestType> type) {
    // Drawing among the matching lines is the same uniform draw as picking until one matches,
    // and cannot loop forever on a pool without the category.
    std::vector<QuestLine*>& candidates = candidates_;
    candidates.clear();
    for (const auto& ref : questLines)
        if (QuestLine* line = ref.get(); line && (!type || line->type == *type)) candidates.push_back(line);
    QuestLine* line = Pick(candidates);
    if (!line)
        oc::Log::Warning("QuestManager: the pool has no quest line{}{}", type ? " of category " : "",
                         type ? QuestTypeName(*type) : "");
    return line;
}

namespace {

// The product is formed in integers and the fraction is cut off: r = 7 with a base of 125 gives
// 875, then 87.5, then 87.
int TenthsOf(int r, int base) { return static_cast<int>(static_cast<float>(r * base) * 0.1f); }

}  // namespace

QuestLine* QuestManager::GetFreeQuest(bool keepType, std::optional<QuestType> type) {
    QuestLine* line = GetRandomQuestLine(type);
    if (!line) return nullptr;
    const int r = engine().random().Range(kFreeRewardMin, kFreeRewardMax + 1);
    line->moneyReward = TenthsOf(r, line->baseMoneyReward);
    line->gemReward = line->baseGemReward;
    // Records what the next premium draw must avoid, so for a pair of cards the ordinary offer is
    // drawn first with keepType set.
    if (keepType) {
        lastQuestType = line->type;
        lastKeptLine_ = line;
    }
    return line;
}

// Tries three pools in turn: lines of another category, then any line except the one last kept,
// then the whole pool. With two Race lines A and B and A kept, the first pool is empty and the
// second yields B.
QuestLine* QuestManager::GetPremiumQuest(bool keepType) {
    std::vector<QuestLine*>& candidates = candidates_;
    candidates.clear();
    for (const auto& ref : questLines)
        if (QuestLine* l = ref.get(); l && l->type != lastQuestType) candidates.push_back(l);
    QuestLine* line = Pick(candidates);
    if (!line) {
        // A pool of one category: the premium card repeats the category, but not the line the
        // card beside it holds (the reward is written into the line).
        oc::Log::Info("QuestManager: no quest line of a category other than {}; the premium offer repeats it",
                      QuestTypeName(lastQuestType));
        candidates.clear();
        for (const auto& ref : questLines)
            if (QuestLine* l = ref.get(); l && l != lastKeptLine_.get()) candidates.push_back(l);
        line = Pick(candidates);
        // Reached when the kept line is the only one. It is drawn again, and the premium rewards
        // below replace the ones it held.
        if (!line) line = GetRandomQuestLine();
        if (!line) return nullptr;
    }
    oc::Random& random = engine().random();
    const int r = random.Range(kPremiumRewardMin, kPremiumRewardMax + 1);
    line->moneyReward = TenthsOf(r, line->baseMoneyReward);
    line->gemReward = random.Range(kPremiumGemMin, kPremiumGemMax + 1);
    if (keepType) {
        lastQuestType = line->type;
        lastKeptLine_ = line;
    }
    return line;
}

oc::Object* QuestManager::GetRandomMob(MobType type) {
    auto it = mobDict.find(std::string(MobTypeName(type)));
    if (it == mobDict.end()) return nullptr;
    // Relies on the weights summed by Init in OnCreate; a table changed after that would need Init
    // again.
    return it->second.GetRandom().get();
}

void QuestManager::StartQuestLine(QuestLine* quest) {
    if (!quest) return;
    // Set before Activate because a route guide reads this flag when it is enabled.
    showGroundGuide = true;
    // Must precede showing the panel: stopping a running line hides the panel through
    // ClearDisplay.
    StopCurrentQuestLine();
    if (UIControl) UIControl->SetQuestInfoState(true);
    current = quest;
    quest->Activate();
    quest->Completed.Subscribe([this] { StartRoutine(OnCompleteQuest()); });
    quest->Failed.Subscribe([this] {
        // A line can fail when no manager is registered any more; no routine is started then.
        if (HaveInstance()) StartRoutine(OnFailQuest());
    });
}

void QuestManager::StopCurrentQuestLine() {
    QuestLine* line = current.get();
    // With no line running this returns before ClearDisplay, so the panel is left as it is.
    if (!line || !line->isActivated) return;
    line->Deactivate();
    ClearDisplay();
}

void QuestManager::AddTime(int seconds) {
    if (QuestLine* line = current.get(); line && line->isActivated) line->AddTime(seconds);
}

void QuestManager::ResetTime() {
    // Unlike AddTime, this does not ask whether the line is still activated.
    if (QuestLine* line = current.get()) line->ResetTime();
}

void QuestManager::ClearDisplay() {
    if (UIControl) UIControl->SetQuestInfoState(false);
}

oc::Routine QuestManager::OnCompleteQuest() {
    Analytics::LogEventByName(AnalyticsEvents::kMissionComplete);
    ClearDisplay();
    QuestLine* line = current.get();
    // The line stays in current after it ends, which is why the rewards written at the draw can
    // still be read here.
    if (UIControl && UIControl->resultUI && line) UIControl->resultUI->Active(line->moneyReward, line->gemReward);
    co_await oc::EndOfFrame();
}

oc::Routine QuestManager::OnFailQuest() {
    Analytics::LogEventByName(AnalyticsEvents::kMissionFailed);
    ClearDisplay();
    // A failed line opens the same result screen with zero money and zero gems.
    if (UIControl && UIControl->resultUI) UIControl->resultUI->Active(0, 0);
    co_await oc::EndOfFrame();
}
