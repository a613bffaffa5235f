// The in-stage trial pop-up: when it is offered, what it offers, and taking a weapon trial.

#include <algorithm>

#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/UIControl.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/core/ScreenManager.h"
#include "game/progression/CharacterTrialItem.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/progression/UnlockRule.h"
#include "game/progression/WeaponTrialItem.h"
#include "platform/character/ItemDatabase.h"

namespace {

class CharacterTrialTest : public progressiontest::ProgressionFixture {
protected:
    // The marker has to be stored after the services start, which provide the prefs, and before
    // the HUD is created, since the pop-up consults it when the stage begins. The empty scene name
    // means that no scene is loaded; the stage is built by hand.
    CharacterTrialUI& Trial(bool seenBefore) {
        StartServices("");
        if (seenBefore) engine->prefs().SetInt("FirstTimeTrial", 1);
        StartStageWithHud();
        CharacterTrialUI* t = stage->UIControl->characterTrialUI->GetComponent<CharacterTrialUI>();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    double TimeScale() { return engine->time().timeScale(); }
    void Unlock(const std::string& id) { Profile().SetUnlockStatus(id, UnlockRule::kBoughtProgress); }
};

// The first start only records the marker and leaves time running. Once the marker exists, the
// pop-up opens by itself, slows time to the paused scale and claims the exclusive UI, and Cancel
// restores the time scale to 1.
TEST_F(CharacterTrialTest, TheFirstStageStartOffersNothingAndLaterOnesDo) {
    CharacterTrialUI& first = Trial(false);
    Frames(2);
    EXPECT_FALSE(first.isShowing());
    EXPECT_EQ(engine->prefs().GetInt("FirstTimeTrial"), 1);
    EXPECT_DOUBLE_EQ(TimeScale(), 1);
    EXPECT_FALSE(stage->UIControl->IsExclusiveUIShowing());

    CharacterTrialUI& later = Trial(true);
    Frames(2);
    EXPECT_TRUE(later.isShowing());
    EXPECT_DOUBLE_EQ(TimeScale(), ExtraStageManager::kPausedTimeScale);
    EXPECT_TRUE(stage->UIControl->IsExclusiveUIShowing());
    // The cancel button grows in after a second of real time.
    EXPECT_FLOAT_EQ(later.cancelBtn->transform().localScale().x, 0);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(later.cancelBtn->transform().localScale().x, 1);
    later.cancelBtn->Click();
    EXPECT_FALSE(later.isShowing());
    EXPECT_DOUBLE_EQ(TimeScale(), 1);
    // Gives a late interstitial time to appear, so that the zero below means none was shown rather
    // than not yet.
    Seconds(1);
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial), 0) << "declined without an ad";
}

TEST_F(CharacterTrialTest, OffersAtMostOnceInEightSecondsAndADeclinedBreakShowsTheInterstitial) {
    CharacterTrialUI& t = Trial(false);
    t.Show(false);
    EXPECT_TRUE(t.isShowing());
    t.Cancel();
    Seconds(5);
    stage->showCharacterTrial(true);
    EXPECT_FALSE(t.isShowing()) << "5 s after the last offer";
    Seconds(3.5);
    stage->showCharacterTrial(true);
    ASSERT_TRUE(t.isShowing());
    t.Cancel();
    Seconds(3);
    // Two offers were cancelled but one advert is counted: declining the opening made with
    // Show(false) costs nothing, declining the one requested with true brings the break advert.
    EXPECT_EQ(Shows(oc::AdFormat::Interstitial, "inter_ingame_break"), 1);
}

TEST_F(CharacterTrialTest, OffersALockedCharacterAndTwoDifferentWeapons) {
    CharacterTrialUI& t = Trial(false);
    // Every character but two is owned: one of those is drawn before the list is down to one.
    for (const auto& [id, model] : Registry().characterModels)
        if (id != "Char06" && id != "Char07") Unlock(id);
    // These sizes are asserted because the loop below indexes the options directly.
    ASSERT_EQ(t.trialOptions.size(), 1u);
    ASSERT_EQ(t.weaponTrialOptions.size(), 2u);
    // The offer is drawn at random, so it is repeated to give a wrong draw, such as an owned
    // character or the same weapon twice, several chances to appear.
    for (int round = 0; round < 10; ++round) {
        // Moves the last offer far into the past, so the eight-second limit does not block this
        // round and the test need not wait.
        t.lastShown = -100;
        t.Show(false);
        const std::string offered = t.trialOptions[0]->modelInfo->itemInfo.ID;
        EXPECT_TRUE(offered == "Char06" || offered == "Char07") << offered;
        const oc::Sprite* picture = t.trialOptions[0]->icon->sprite;
        ASSERT_NE(picture, nullptr) << offered << " is offered as an empty box";
        EXPECT_FALSE(picture->shapes.empty()) << offered;
        const int a = t.weaponTrialOptions[0]->targetWeaponItem, b = t.weaponTrialOptions[1]->targetWeaponItem;
        EXPECT_NE(a, b);
        for (int w : {a, b}) EXPECT_NE(std::find(t.weaponOptions.begin(), t.weaponOptions.end(), w), t.weaponOptions.end());
        t.Cancel();
    }
    // With everything owned an offer is still made.
    Unlock("Char06");
    Unlock("Char07");
    t.lastShown = -100;
    t.Show(false);
    // Only the presence of a model is checked: with nothing locked left, the offered character is
    // necessarily one already owned.
    EXPECT_TRUE(t.trialOptions[0]->modelInfo);
}

TEST_F(CharacterTrialTest, AWatchedWeaponTrialAddsTheWeaponWithFiveClipsAndResumes) {
    CharacterTrialUI& t = Trial(false);
    t.Show(false);
    WeaponTrialItem& offer = *t.weaponTrialOptions[0];
    const oc::ItemInfo* info = oc::ItemDatabase::Default(*engine)->Find(offer.targetWeaponItem);
    ASSERT_NE(info, nullptr);
    // Emptied so that entries 0 and 1 below can only be the weapon and its ammunition.
    player->items.clear();
    offer.selectBtn->Click();
    // The click only starts the video. The weapon, the closing of the pop-up and the return to
    // normal time all wait for the reward.
    EXPECT_TRUE(t.isShowing()) << "nothing before the video pays";
    WatchVideo();
    ASSERT_EQ(player->items.size(), 2u);
    EXPECT_EQ(player->items[0].id, info->id);
    EXPECT_EQ(player->items[0].count, 1);
    EXPECT_EQ(player->items[1].id, info->ammoItemId);
    // Ammunition is counted in rounds, not clips: a weapon with a clip of 30 would give 150.
    EXPECT_EQ(player->items[1].count, info->clipSize * 5);
    EXPECT_FALSE(t.isShowing());
    EXPECT_DOUBLE_EQ(TimeScale(), 1);
}

}  // namespace

namespace {

// In the first city, with the real player: the trials reach its body and its inventory.
class CharacterTrialCityTest : public progressiontest::ProgressionFixture {};

TEST_F(CharacterTrialCityTest, ACharacterTrialChangesThePlayersBodyButNotTheProfile) {
    StartServices("City");
    auto* stageManager = ExtraStageManager::Instance();
    ASSERT_NE(stageManager, nullptr);
    // The stage manager holds the player through a more general type, and currentModel is reached
    // through the derived control.
    auto* control = dynamic_cast<ExtraPlayerControl*>(stageManager->player.get());
    ASSERT_NE(control, nullptr);
    auto* trial = stageManager->UIControl->characterTrialUI->GetComponent<CharacterTrialUI>();
    ASSERT_NE(trial, nullptr);
    // Checked before the offer is opened, so that a screen already in the way is named in the
    // failure message.
    ASSERT_TRUE(ScreenManager::Instance()->IsFree()) << ScreenManager::Instance()->Describe();
    trial->Show(false);
    CharacterTrialItem& offer = *trial->trialOptions[0];
    ASSERT_TRUE(offer.modelInfo);
    const std::string offered = offer.modelInfo->itemInfo.ID;
    ASSERT_NE(offered, Profile().CurrentModelID()) << "the current character is owned, never offered first";
    offer.selectBtn->Click();
    WatchVideo();
    EXPECT_FALSE(trial->isShowing());
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1);
    ASSERT_TRUE(control->currentModel);
    EXPECT_EQ(control->currentModel->itemInfo.ID, offered);
    EXPECT_EQ(Profile().CurrentModelID(), "Char00");
}

}  // namespace
