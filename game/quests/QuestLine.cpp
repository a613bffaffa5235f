/*
 * Runs a mission as a chain of child steps. Activate resets questIndex and calls
 * ActivateNextQuest, which shows a step and subscribes to its two events; the step's Completed
 * leads back into ActivateNextQuest, until the index reaches stepCount and Complete runs. The
 * advance from step 0 also starts the countdown, which shares currentTime with AddTime and
 * ResetTime and ends in Fail when it runs out. Both endings raise their event before Deactivate,
 * since deactivation clears the subscribers.
 */
#include "game/quests/QuestLine.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"

OC_REGISTER_COMPONENT(QuestLine)

void QuestLine::DeclareFields(oc::Fields<QuestLine>& f) {
    f.AddBase<QuestPointBase>();
    f.Add("time", &QuestLine::time);
    f.Add("display", &QuestLine::display);
    f.Add("questType", &QuestLine::type);  // "type" names the component in content
    f.Add("baseMoneyReward", &QuestLine::baseMoneyReward);
    f.Add("baseGemReward", &QuestLine::baseGemReward);
}

void QuestLine::OnCreate() {
    questLine.clear();
    for (oc::Transform* child : transform().children())
        if (auto* step = child->object().GetComponent<QuestPointBase>()) {
            // A child without a quest step is passed over and its visibility is left alone.
            questLine.emplace_back(step);
            // Steps wait hidden until the line gets to them.
            child->object().SetActive(false);
        }
    object().SetActive(false);
}

namespace {

QuestUIControl* QuestHud() {
    QuestManager* manager = QuestManager::HaveInstance() ? QuestManager::Instance() : nullptr;
    return manager ? manager->UIControl.get() : nullptr;
}

}  // namespace

void QuestLine::Activate() {
    // A line started again while it runs starts from its first step.
    if (isActivated) Deactivate();
    questIndex = -1;
    ActivateNextQuest();
    if (QuestUIControl* hud = QuestHud()) hud->UpdateTimer(static_cast<float>(time));
    // isActivated is false by now. Were it still true, the base would call the virtual Deactivate
    // and stop the step just started.
    QuestPointBase::Activate();
}

void QuestLine::ActivateNextQuest() {
    if (questIndex == 0) {
        StartRoutine(StartCountDown(), "StartCountDown");
        Analytics::LogEventByName(AnalyticsEvents::kMissionStarted);
    }
    // On the usual path the step is still active here: QuestPointBase::Complete raises Completed
    // before it deactivates.
    if (questIndex >= 0 && questIndex < stepCount())
        if (QuestPointBase* step = questLine[questIndex].get(); step && step->isActivated) step->Deactivate();
    ++questIndex;
    if (questIndex >= stepCount()) {
        Complete();
        return;
    }
    QuestPointBase* step = questLine[questIndex].get();
    if (!step) {
        // A step destroyed under the line: nothing to wait for, go on.
        oc::Log::Info("quest line \"{}\" skips its missing step {}", object().name(), questIndex);
        ActivateNextQuest();
        return;
    }
    step->Activate();
    if (QuestUIControl* hud = QuestHud()) hud->UpdateDescription(step->questDescription);
    // Subscribed after Activate, because a step that was already running deactivates itself there
    // and would drop both handlers.
    step->Completed.Subscribe(this, &QuestLine::OnSubQuestComplete);
    step->Failed.Subscribe([this] { Fail(); });
}

oc::Routine QuestLine::StartCountDown() {
    currentTime = time;
    const oc::WaitSeconds oneSecond(1.0);
    for (;;) {
        if (currentTime <= 0) {
            Fail();
            co_return;
        }
        // The first second is taken off at once: with time 150 and nothing added, the HUD starts
        // at 149, reaches 30 after 119 seconds, and Fail comes after 150.
        --currentTime;
        if (QuestUIControl* hud = QuestHud()) hud->UpdateTimer(static_cast<float>(currentTime));
        if (currentTime == kAddTimeOfferAt) {
            QuestManager* manager = QuestManager::HaveInstance() ? QuestManager::Instance() : nullptr;
            if (manager && manager->showAddTimeOffer) manager->showAddTimeOffer();
        }
        co_await oneSecond;
    }
}

void QuestLine::IncrementCounter(const char* key) {
    oc::Prefs& prefs = engine().prefs();
    prefs.SetInt(key, prefs.GetInt(key, 0) + 1);
}

void QuestLine::Complete() {
    IncrementCounter("QUEST_COMPLETED");
    switch (type) {
        case QuestType::Fight: IncrementCounter("FIGHT_COMPLETED"); break;
        case QuestType::Heist: IncrementCounter("HEIST_COMPLETED"); break;
        case QuestType::Race: IncrementCounter("RACE_COMPLETED"); break;
        // Boss missions count in QUEST_COMPLETED alone.
        case QuestType::Boss: break;
    }
    Completed.Raise();
    Deactivate();
}

void QuestLine::Deactivate() {
    // After the last step questIndex equals stepCount, so there is no step left to stop.
    if (questIndex >= 0 && questIndex < stepCount())
        if (QuestPointBase* step = questLine[questIndex].get()) step->Deactivate();
    QuestPointBase::Deactivate();
}
