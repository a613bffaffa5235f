/*
 * Takes a stage through its life on a stepped engine: entry, pausing, the loading cover, the sky,
 * revival after death, the daily gem roll and the way out to the menu. The fixture registers a
 * small stage built in code; its builder stores the stage manager and the player in the fixture,
 * and its hooks write into counters and a vector. A test loads that stage or the content's City,
 * steps frames so that the scene comes up, calls the manager and then compares the profile, the
 * saved text and the scene objects. Work the manager puts off shows only after further steps, so
 * the number of frames between call and check matters.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GemCollectible.h"
#include "game/core/LoadingStartManager.h"
#include "game/core/MainMenu.h"
#include "game/core/SaveData.h"
#include "game/core/UIControl.h"
#include "ProfileFixture.h"

namespace {

// A stage with a HUD whose loading cover is shown, three skies, a spawn point and the
// content's hooks recorded.
class StageTest : public ProfileTest {
protected:
    static constexpr const char* kRichStage = "RichStage";
    StageTest() {
        // The builder runs when the scene is loaded, not here, so each entry makes a new manager
        // and player and overwrites the fixture's pointers. The counters are not reset and carry
        // over from one entry to the next.
        engine_.scenes().Register(kRichStage, -1, [this](oc::World& w) {
            oc::Object* stage = w.CreateObject("Stage");
            stageManager = stage->AddComponent<ExtraStageManager>();
            for (const char* sky : {"SkyDay", "SkyDusk", "SkyOvercast"})
                stageManager->skyboxMat.push_back(engine_.assets().Find<oc::Material>(sky));
            oc::Object* spawn = w.CreateObject("Spawn");
            spawn->transform().SetPosition({5, 0, 7});
            stageManager->spawnPoint = spawn;
            stageManager->stopQuestLine = [this] { ++questStops; };
            stageManager->showCharacterTrial = [this](bool inter) { trialOffers.push_back(inter); };
            stageManager->showWeaponSwitchTutorial = [this] { ++tutorials; };
            oc::Object* hud = w.CreateObject("HUD");
            oc::Object* cover = w.CreateObject("Cover", &hud->transform());
            hud->AddComponent<UIControl>()->loadingDisplay = cover;
            player = w.CreateObject("Player")->AddComponent<FakeStagePlayer>();
            stageManager->player = player;
        });
    }
    // Loading takes effect only as frames pass, so stageManager and player may be used only after
    // these steps.
    void EnterRich(int frames = 3) {
        engine_.scenes().LoadScene(kRichStage);
        Step(frames);
    }
    // The builder never sets the manager's UIControl: the HUD registers itself. Before that has
    // happened this would go through an empty reference.
    oc::Object* Cover() { return stageManager->UIControl->loadingDisplay.get(); }
    int questStops = 0, tutorials = 0;
    std::vector<bool> trialOffers;
};

// Pauses are not counted: two pauses and a single resume give full speed again. The paused scale
// is 0.001 and not zero, so game time still creeps forward.
TEST_F(StageTest, TheLastPauseOrResumeWinsAndPlayNeverFreezes) {
    EnterRich();
    stageManager->PauseStage();
    stageManager->PauseStage();  // a second pop-up
    EXPECT_FLOAT_EQ(static_cast<float>(engine_.time().timeScale()), 0.001f);
    stageManager->ResumeStage();  // one of them closes
    EXPECT_FLOAT_EQ(static_cast<float>(engine_.time().timeScale()), 1.0f);
}

TEST_F(StageTest, TheLoadingCoverGoesAfterThreeQuartersOfARealSecondEvenWhilePaused) {
    engine_.scenes().LoadScene(kRichStage);
    Step(1);  // the stage exists now
    ASSERT_TRUE(stageManager->UIControl);
    EXPECT_TRUE(Cover()->activeSelf());
    stageManager->PauseStage();
    // 43 frames make 43/60 = 0.717 s and the three after them 46/60 = 0.767 s, so the two checks
    // lie on either side of 0.75 s. A wait counted in game time would still have the cover up, as
    // the stage is paused.
    for (int i = 0; i < 43; ++i) engine_.Step(1.0 / 60);  // 0.717 s
    EXPECT_TRUE(Cover()->activeSelf());
    Step(3);  // past 0.75 s of real time, a few microseconds of game time
    EXPECT_FALSE(Cover()->activeSelf());
}

TEST_F(StageTest, WithoutTheTutorialTheSceneKeepsItsSkyWithItARandomOneIsChosen) {
    // Starting from no sky makes the first check mean that the stage chose none, and the second
    // that the sky came from the stage's own list.
    oc::RenderSystem::Of(engine_).skybox = nullptr;
    EnterRich();
    EXPECT_EQ(stageManager->currentSky(), nullptr);
    engine_.prefs().SetInt("TutorialShown", 1);
    EnterRich();
    ASSERT_NE(stageManager->currentSky(), nullptr);
    EXPECT_EQ(stageManager->currentSky()->shader, "Sky");
}

TEST_F(StageTest, ARevivedPlayerWithAVideoHealsWhereItFellAndIsSafeForTenGameSeconds) {
    EnterRich();
    Profile().SetMoney(900);
    // Far from the spawn at (5, 0, 7), so healing on the spot cannot be mistaken for a return to
    // the spawn.
    player->transform().SetPosition({40, 0, 40});
    player->health = 0;
    player->items = {{3, 1}};
    stageManager->RevivePlayer(true);
    EXPECT_EQ(player->health, 100);
    EXPECT_TRUE(player->immortal);
    EXPECT_EQ(player->transform().position(), oc::Vec3(40, 0, 40));
    EXPECT_EQ(Profile().Money(), 900);
    EXPECT_EQ(player->items, (std::vector<ItemData>{{3, 1}}));
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 900) << "saved";
    stageManager->PauseStage();
    // At scale 0.001 twelve real seconds are 0.012 s of the ten-second window. The 602 frames
    // after the resume add 10.03 s and close it.
    Step(60 * 12);  // twelve real seconds of a paused game
    EXPECT_TRUE(player->immortal) << "the window counts game time";
    stageManager->ResumeStage();
    Step(60 * 10 + 2);
    EXPECT_FALSE(player->immortal);
}

TEST_F(StageTest, ARevivedPlayerWithoutAVideoStartsOverAtTheSpawnWithThePenalty) {
    EnterRich();
    Profile().SetMoney(30000);
    player->health = 0;  // died: the death saves with health 0
    ASSERT_TRUE(Profile().SaveGame());
    oc::Material* skyBefore = stageManager->currentSky();
    player->animationLocked = true;
    stageManager->RevivePlayer(false);
    EXPECT_NE(stageManager->currentSky(), skyBefore);
    // 30000 loses 10000 and not half, while 1000 in the next test loses exactly half, so a large
    // sum pays a smaller share. Money, quest line and position have changed before any frame is
    // stepped; the model switch has to wait.
    EXPECT_EQ(Profile().Money(), 20000);
    EXPECT_EQ(questStops, 1);
    EXPECT_EQ(player->transform().position(), oc::Vec3(5, 0, 7));
    Step(5);
    EXPECT_EQ(player->modelSwitches, 0) << "waits while an animation locks the player";
    player->animationLocked = false;
    Step(10);
    EXPECT_EQ(player->modelSwitches, 1);
    EXPECT_EQ(tutorials, 1) << "the first time: the weapon-switch tutorial";
    EXPECT_TRUE(trialOffers.empty());
    EXPECT_EQ(player->health, 100);

    // The fixture's tutorial hook only counts and writes no preference, so the flag is set by hand
    // to reach the other choice, the character trial.
    engine_.prefs().SetInt("WeaponSwitchShow", 1);
    stageManager->RevivePlayer(false);
    Step(10);
    EXPECT_EQ(trialOffers, (std::vector<bool>{false})) << "then the trial, without an interstitial";
}

TEST_F(StageTest, ASaveBetweenGivingUpAndTheHealChargesTheDeathPenaltyOnce) {
    // The penalty is charged at once, the heal comes two frames later: any save in between
    // (the autosave, an event point's exit) must not write the dead health with the money
    // already halved, or the next load halves it again.
    for (int savesAfter : {0, 1}) {
        SCOPED_TRACE(savesAfter);
        // Entering again builds a new player, so the second pass does not start with the one
        // healed in the first. Pass 0 saves in the same frame as the revival, pass 1 a frame
        // later, both ahead of the heal.
        EnterRich();
        Profile().SetMoney(1000);
        player->health = 0;
        ASSERT_TRUE(Profile().SaveGame());
        stageManager->RevivePlayer(false);
        EXPECT_EQ(Profile().Money(), 500);
        Step(savesAfter);
        ASSERT_TRUE(Profile().SaveGame());
        Step(3);
        EXPECT_EQ(player->health, 100);
        // Reading the save back is the real check: a save holding health 0 would charge the
        // penalty again and leave 250.
        Profile().LoadGame(false);
        EXPECT_EQ(Profile().Money(), 500);
        EXPECT_EQ(Profile().lastSave->health, 100.f);
    }
}

TEST_F(StageTest, TheStageShowsAtMostMaxGemOfItsGemsAndTheSameSetAllDay) {
    engine_.prefs().SetInt("TutorialShown", 1);
    engine_.scenes().LoadScene("City");
    Step(3);
    auto* stage = ExtraStageManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->gemCollectibles.size(), 15u);
    std::vector<int> shown;
    for (std::size_t i = 0; i < stage->gemCollectibles.size(); ++i) {
        // The saved roll is a list of positions in gemCollectibles, so each gem has to carry its
        // own position. As shown is filled in rising order, the comparison below also requires the
        // saved list to be sorted.
        EXPECT_EQ(stage->gemCollectibles[i]->index, static_cast<int>(i));
        if (stage->gemCollectibles[i]->object().activeSelf()) shown.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(shown.size(), 10u);
    const auto saved = SaveDataFromText(ReadSave());
    ASSERT_TRUE(saved) << "a new roll is saved at the end of the frame";
    EXPECT_EQ(saved->gemInMap.at("City"), shown);

    // Going through the menu ends the first City, so the second one has to take its gems from the
    // saved roll. The stage pointer is fetched again because the old manager went with its scene.
    EnterMenu();
    engine_.scenes().LoadScene("City");
    Step(3);
    std::vector<int> again;
    stage = ExtraStageManager::Instance();
    for (std::size_t i = 0; i < stage->gemCollectibles.size(); ++i)
        if (stage->gemCollectibles[i]->object().activeSelf()) again.push_back(static_cast<int>(i));
    EXPECT_EQ(again, shown);
}

TEST_F(StageTest, LeavingForTheMenuSavesShowsTheCoverAndLoadsAtTheEndOfTheFrame) {
    EnterRich();
    Profile().SetMoney(4321);
    // The save and the cover happen inside the call and only the scene change is put off, so the
    // old stage's cover can still be read here.
    stageManager->LoadStage("MainMenu");
    EXPECT_TRUE(Cover()->activeSelf());
    EXPECT_EQ(SaveDataFromText(ReadSave())->money, 4321);
    EXPECT_EQ(engine_.scenes().activeSceneName(), kRichStage);
    Step(1);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "MainMenu");
    EXPECT_FALSE(ExtraStageManager::HaveInstance());
}

TEST_F(StageTest, BootLoadsTheMenuBehindTheLoadingScreenAndPlayEntersTheFirstStage) {
    engine_.prefs().SetInt("agreeGDPR", 1);  // consent answered on an earlier launch
    engine_.scenes().LoadScene(0);
    Step(1);
    auto* loading = Marlin::LoadingStartManager::Instance();
    ASSERT_NE(loading, nullptr);
    // The screen destroys itself during this test. A Ref turns false when its object goes, where a
    // plain pointer would dangle.
    oc::Ref<oc::Object> screen(&loading->object());
    oc::Ref<oc::Image> bar(loading->loadingBar.get());
    for (int i = 0; i < 60; ++i) Step(1);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "MainMenu") << "the menu is up under the screen";
    EXPECT_TRUE(screen);
    EXPECT_GT(bar->fillAmount(), 0.3f);
    for (int i = 0; i < 60 * 5; ++i) Step(1);
    EXPECT_FALSE(screen) << "faded and destroyed once the bar is full";

    auto* menu = engine_.world().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->playButton->Click());
    EXPECT_EQ(engine_.prefs().GetInt("FirstTimeOpen"), 1);
    EXPECT_TRUE(menu->loadingCanvas->activeSelf());
    Step(3);
    EXPECT_EQ(engine_.scenes().activeSceneIndex(), 2);
    EXPECT_TRUE(ExtraStageManager::HaveInstance());
}

}  // namespace

namespace {

TEST_F(StageTest, TheFirstStageHasItsHudWhoseLoadingCoverGoesAfterTheStart) {
    engine_.scenes().LoadScene("City");
    Step(1);
    auto* stage = ExtraStageManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->UIControl) << "the HUD registered itself";
    oc::Object* cover = stage->UIControl->loadingDisplay.get();
    ASSERT_NE(cover, nullptr);
    // With the step above this makes 61 frames, about 1.02 s, well past the cover's 0.75 s.
    Step(60);
    EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
