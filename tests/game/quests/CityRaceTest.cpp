// A race in the first city, from the quest button to the paid result: the city's lines, the
// route guide over the city's navigation mesh and the steps' trigger volumes.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/IStagePlayer.h"
#include "game/core/UIControl.h"
#include "game/quests/MMapGuide.h"
#include "game/quests/MoveQuestPoint.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestSelectionUI.h"
#include "game/quests/QuestSlotUI.h"
#include "game/quests/QuestUIControl.h"
#include "LinePlayer.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

namespace {

struct CityRaceTest : ::testing::Test {
    oc::test::TempDir dir;
    oc::Engine engine{oc::test::ContentConfig(dir / "data")};
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
};

TEST_F(CityRaceTest, ARaceFromTheQuestButtonThroughEveryStepToThePaidResult) {
    ASSERT_TRUE(engine.scenes().LoadScene("City"));
    Steps(20);
    QuestManager* manager = QuestManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->questLines.size(), 3u);
    ExtraStageManager* stage = ExtraStageManager::Instance();
    QuestUIControl* hud = manager->UIControl.get();
    ASSERT_NE(hud, nullptr);
    IStagePlayer* player = stage->player.get();
    ASSERT_NE(player, nullptr);
    auto* playerObject = &dynamic_cast<oc::Component*>(player)->object();

    ASSERT_TRUE(hud->QuestButton->Click());
    QuestSlotUI* card = hud->selectionUI->freeQuest.get();
    QuestLine* line = card->questLine.get();
    ASSERT_NE(line, nullptr);
    const int reward = line->moneyReward, gems = line->gemReward;
    ASSERT_GT(reward, 0);
    const int money = ExtraDataManager::Instance()->Money();
    ASSERT_TRUE(card->acceptBtn->Click());
    ASSERT_TRUE(line->isActivated);
    Steps(5);

    // The first step shows with its route guide along the streets and its marker.
    QuestPointBase* first = line->questLine[0].get();
    auto* guide = first->GetComponentInChildren<MMapGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->havePath) << "a route over the city's navigation mesh";
    ASSERT_GE(guide->path.size(), 2u);
    EXPECT_NEAR(guide->path.front().x, first->transform().position().x, 0.5f);
    EXPECT_NEAR(guide->path.back().z, playerObject->transform().position().z, 0.5f);
    EXPECT_NE(first->GetComponentInChildren<QuestIndicator>(), nullptr);

    // Whatever kind of line the card holds, its steps are done one after another.
    questtest::LinePlayer play(engine);
    for (int i = 0; i < line->stepCount(); ++i) {
        if (line->questIndex > i) continue;  // a step of one frame (an arrest), over already
        QuestPointBase* step = line->questLine[i].get();
        ASSERT_TRUE(step->isActivated) << "step " << i;
        EXPECT_EQ(hud->description->text(), step->questDescription);
        EXPECT_TRUE(play.PlayCurrentStep(*line)) << "step " << i << " done";
    }
    EXPECT_FALSE(line->isActivated);
    EXPECT_EQ(engine.prefs().GetInt("QUEST_COMPLETED"), 1);
    ASSERT_TRUE(hud->resultUI->object().activeInHierarchy());
    Steps(30 * 5);
    EXPECT_FALSE(hud->resultUI->object().activeInHierarchy());
    EXPECT_EQ(ExtraDataManager::Instance()->Money(), money + reward);
    EXPECT_GE(ExtraDataManager::Instance()->Gem(), gems);
    EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
}

}  // namespace
