#pragma once
// A stage with the game's HUD (and so the real quest HUD), a stand-in player, the ad services
// and analytics running, and a quest manager whose lines are built in code from plain steps
// that a test completes or fails by hand.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/UIControl.h"
#include "game/core/ProfileFixture.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestPointBase.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestSelectionUI.h"
#include "game/quests/QuestSlotUI.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/AdsFixture.h"

namespace questtest {

class QuestFixture : public adstest::AdsFixture {
protected:
    struct LineDef {
        const char* name;
        QuestType type;
        int steps = 3;
        int time = 150;
        int baseMoney = 1000;
        int baseGems = 5;
    };

    void StartQuests(const std::vector<LineDef>& lines,
                     const std::function<void(oc::ServiceSettings&)>& adjust = {}) {
        Start(adjust);
        StartAnalytics();
        StartAds();
        oc::World& w = engine->world();
        stage = w.CreateObject("Stage")->AddComponent<ExtraStageManager>();
        oc::Object* p = w.CreateObject("Player");
        p->SetTag("Player");
        player = p->AddComponent<FakeStagePlayer>();
        stage->player = player;
        oc::Object* hudObject = engine->assets().Instantiate("Prefab/UI/HUD");
        ASSERT_NE(hudObject, nullptr);
        hudRoot = hudObject->GetComponent<UIControl>();
        ASSERT_NE(hudRoot, nullptr);
        hud = hudRoot->questUIControl ? hudRoot->questUIControl->GetComponent<QuestUIControl>() : nullptr;
        ASSERT_NE(hud, nullptr);
        // A stage start on a used profile offers a character trial, which pauses the stage;
        // these tests run their countdowns undisturbed.
        if (hudRoot->characterTrialUI) hudRoot->characterTrialUI->SetActive(false);
        oc::Object* m = w.CreateObject("Quests");
        manager = m->AddComponent<QuestManager>();
        for (const LineDef& def : lines) AddLine(def);
        Frames(2);
        ASSERT_EQ(manager->UIControl.get(), hud);
    }

    QuestLine* AddLine(const LineDef& def) {
        oc::World& w = engine->world();
        oc::Object* o = w.CreateObject(def.name, &manager->transform());
        // The line collects its steps when it is first active: build it hidden.
        o->SetActive(false);
        for (int i = 0; i < def.steps; ++i) {
            oc::Object* s = w.CreateObject(std::string(def.name) + "_step" + std::to_string(i), &o->transform());
            s->AddComponent<QuestPointBase>()->questDescription = "step " + std::to_string(i);
        }
        auto* line = o->AddComponent<QuestLine>();
        line->type = def.type;
        line->time = def.time;
        line->baseMoneyReward = def.baseMoney;
        line->baseGemReward = def.baseGems;
        o->SetActive(true);
        return line;
    }
    QuestLine* Line(const char* name) {
        for (auto& l : manager->questLines)
            if (l && l->object().name() == name) return l.get();
        return nullptr;
    }
    QuestPointBase* CurrentStep(QuestLine* line) {
        return line->questIndex >= 0 && line->questIndex < line->stepCount() ? line->questLine[line->questIndex].get()
                                                                              : nullptr;
    }
    std::string TimerText() { return hud->timer ? hud->timer->text() : ""; }
    bool ResultShowing() { return hud->resultUI && hud->resultUI->object().activeInHierarchy(); }
    bool SelectionShowing() { return hud->selectionUI && hud->selectionUI->object().activeInHierarchy(); }
    ExtraDataManager& Profile() { return *ExtraDataManager::Instance(); }
    int Count(const char* event) { return analytics().Count(event); }
    int Pref(const char* key) { return engine->prefs().GetInt(key, 0); }

    FakeStagePlayer* player = nullptr;
    QuestUIControl* hud = nullptr;
    QuestManager* manager = nullptr;
};

}  // namespace questtest
