// The unlock rule and the menu's character screen: previews, gem and video unlocks, select.

#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include <set>
#include <tuple>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/LobbyCharacterRandom.h"
#include "game/core/MainMenu.h"
#include "game/progression/CharacterSelectionUI.h"
#include "game/progression/CharacterSlotUI.h"
#include "game/progression/UnlockRule.h"

namespace {

// A character is unlocked when progress * 25 >= cost: 3 gives 75, short of 100, and 4 gives
// exactly 100. The number of videos is the price divided by 25, rounded up, so 26 needs 2 and 0
// needs none.
TEST(UnlockRuleTest, ProgressTimesTwentyFiveMustReachThePrice) {
    struct Case {
        int progress, cost;
        bool unlocked;
    };
    // Progress 100 gets no special treatment: it covers prices up to 2500, and 2501 stays locked.
    const Case cases[] = {{0, 0, true},   {0, 1, false},  {1, 25, true},   {1, 26, false}, {3, 100, false},
                          {4, 100, true}, {100, 2500, true}, {100, 2501, false}, {2, 30, true}};
    for (const Case& c : cases)
        EXPECT_EQ(UnlockRule::IsUnlocked(c.progress, c.cost), c.unlocked) << c.progress << " for " << c.cost;
    const std::pair<int, int> videos[] = {{0, 0}, {1, 1}, {25, 1}, {26, 2}, {30, 2}, {50, 2}, {100, 4}, {101, 5}};
    for (auto [cost, n] : videos) EXPECT_EQ(UnlockRule::VideosNeeded(cost), n) << cost;
    // The second number is the total derived from the price, 100 / 25 = 4, not the videos still to
    // watch.
    EXPECT_EQ(UnlockRule::VideoCounterText(3, 100), "<size=100%><sprite=0></size> 3/4");
    EXPECT_EQ(UnlockRule::GemPriceText(120), "120 <size=100%><sprite=0></size>");
}

class CharacterScreenTest : public progressiontest::ProgressionFixture {
protected:
    // Gems are set first, then prepare runs, so prepare may override them. Both happen before the
    // menu scene loads, so the screen starts from the finished profile. The returned reference is
    // valid only while that scene's menu lives.
    CharacterSelectionUI& Screen(int gems, const std::function<void(ExtraDataManager&)>& prepare = {}) {
        StartServices("MainMenu", [&](ExtraDataManager& p) {
            p.SetGem(gems);
            if (prepare) prepare(p);
        });
        CharacterSelectionUI* s = MainMenu::Instance()->CharacterSelectionUI.get();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Which of the screen's buttons show: gem unlock, video unlock, select, selected mark.
    static std::string Buttons(CharacterSelectionUI& s) {
        // The names are added in a fixed order, each with a trailing space, so an expected value
        // is written "gems " and an empty string means none is active. activeSelf looks at the
        // button's own flag, whatever its parents do.
        std::string out;
        if (s.unlockBtn->object().activeSelf()) out += "gems ";
        if (s.unlockVideoBtn->object().activeSelf()) out += "video ";
        if (s.selectBtn->object().activeSelf()) out += "select ";
        if (s.selectedIndicator->activeSelf()) out += "selected ";
        return out;
    }
    // Changes the registry's own model entry, so the ID must exist there. Buttons and price are
    // read after the next Open, which is why the tests call Open again after a new price.
    void SetCost(const std::string& id, int cost) { Registry().FindCharacterModel(id)->itemInfo.cost = cost; }
};

TEST_F(CharacterScreenTest, ListsEveryCharacterInIdOrderAndStartsClosed) {
    CharacterSelectionUI& s = Screen(0);
    // Has to stop the test on a mismatch: the loop below advances the registry iterator once per
    // slot and would run past the end if there were more slots than models.
    ASSERT_EQ(s.slotList.size(), Registry().characterModels.size());
    auto it = Registry().characterModels.begin();
    for (auto& slot : s.slotList) EXPECT_EQ((slot->modelInfo->itemInfo.ID), (it++)->first);
    EXPECT_TRUE(MainMenu::Instance()->lobbyCharacterRandom->object().activeSelf()) << "closed: the lobby shows";
    EXPECT_EQ(Buttons(s), "");
}

TEST_F(CharacterScreenTest, EverySlotShowsThePictureOfItsCharactersBody) {
    CharacterSelectionUI& s = Screen(0);
    std::set<std::tuple<float, float, float>> figures;
    for (auto& slot : s.slotList) {
        const std::string& id = slot->modelInfo->itemInfo.ID;
        const oc::Sprite* picture = slot->display->sprite;
        ASSERT_NE(picture, nullptr) << id << " shows an empty box";
        // Also guards the shapes[1] access below, where the figure is expected after the backdrop.
        ASSERT_GE(picture->shapes.size(), 2u) << id << ": a backdrop and a figure";
        for (const oc::SpriteShape& shape : picture->shapes) {
            EXPECT_GE(shape.rect.x, 0.0f) << id;
            EXPECT_GE(shape.rect.y, 0.0f) << id;
            // Shape rectangles hold x, y, width and height as fractions of the picture, so x + z
            // is the right edge. The small excess over 1 allows for float rounding.
            EXPECT_LE(shape.rect.x + shape.rect.z, 1.0001f) << id;
            EXPECT_LE(shape.rect.y + shape.rect.w, 1.0001f) << id;
        }
        // The figure wears the body's colour.
        const auto* body = slot->modelInfo->object().GetComponentInChildren<oc::Renderer>(true);
        ASSERT_NE(body, nullptr);
        const oc::Color c = body->sharedMaterial()->drawnColor(), f = picture->shapes[1].color;
        EXPECT_EQ(f, c) << id;
        // insert reports false for a colour already in the set, so two characters with exactly the
        // same body colour fail here.
        EXPECT_TRUE(figures.insert({f.r, f.g, f.b}).second) << id << " looks like another character";
    }
}

// With 30 gems held, one price is just affordable and the other is not, and each choice shows
// exactly one button: selected, gems, video or select.
TEST_F(CharacterScreenTest, TheButtonsFollowThePriceTheGemsAndTheChoice) {
    CharacterSelectionUI& s = Screen(30);
    SetCost("Char01", 30);
    SetCost("Char03", 100);
    s.Open("Char00");
    EXPECT_EQ(Buttons(s), "selected ") << "the free current character";
    s.Open("Char01");
    EXPECT_EQ(Buttons(s), "gems ") << "gems equal to the price buy it";
    EXPECT_EQ(s.priceDisplay->text(), "30 <size=100%><sprite=0></size>");
    s.Open("Char03");
    EXPECT_EQ(Buttons(s), "video ");
    EXPECT_EQ(s.videoAmountDisplay->text(), "<size=100%><sprite=0></size> 0/4");
    // A price of 0 is met by progress 0, since 0 * 25 >= 0. The screen is opened again to pick up
    // the changed price.
    SetCost("Char03", 0);
    s.Open("Char03");
    EXPECT_EQ(Buttons(s), "select ") << "price 0 is unlocked from the start";
    s.Open("NoSuchCharacter");
    EXPECT_EQ(s.previewedModel()->itemInfo.ID, "Char03") << "an unknown ID previews nothing new";
}

// The purchase takes 45 - 30 = 15 gems and stores progress 100 rather than the 2 that a price of
// 30 needs. The character becomes current in the same click, and the save file already contains
// the unlock.
TEST_F(CharacterScreenTest, BuyingWithGemsStoresAHundredSelectsAndSaves) {
    CharacterSelectionUI& s = Screen(45);
    SetCost("Char01", 30);
    s.Open("Char01");
    s.unlockBtn->Click();
    EXPECT_EQ(Profile().Gem(), 15);
    EXPECT_EQ(Profile().GetUnlockStatus("Char01"), 100);
    EXPECT_EQ(Profile().CurrentModelID(), "Char01");
    EXPECT_EQ(Buttons(s), "selected ");
    EXPECT_NE(SaveText().find("\"Char01\": 100"), std::string::npos) << SaveText();
    EXPECT_EQ(analytics().Count("Char01 unlocked"), 1);
}

TEST_F(CharacterScreenTest, ARefusedPurchaseChangesNothing) {
    CharacterSelectionUI& s = Screen(10);
    SetCost("Char03", 100);
    s.Open("Char03");
    // Called directly because the gem button is not offered with 10 gems against a price of 100;
    // the method has to check the balance by itself.
    s.UnlockWithGems();
    EXPECT_EQ(Profile().Gem(), 10);
    EXPECT_EQ(Profile().GetUnlockStatus("Char03"), 0);
    EXPECT_EQ(Profile().CurrentModelID(), "Char00");
    EXPECT_EQ(analytics().Count("Char03 unlocked"), 0);
}

// Three videos are worth 75 against a price of 100, so the video button stays; the fourth reaches
// 100, unlocks and selects. The unlock event is counted once, not once per video.
TEST_F(CharacterScreenTest, EachVideoAddsOneAndTheLastOneSelects) {
    CharacterSelectionUI& s = Screen(0);
    SetCost("Char03", 100);
    s.Open("Char03");
    for (int watched = 1; watched <= 3; ++watched) {
        s.unlockVideoBtn->Click();
        WatchVideo();
        EXPECT_EQ(Profile().GetUnlockStatus("Char03"), watched);
        EXPECT_EQ(s.videoAmountDisplay->text(), fmt::format("<size=100%><sprite=0></size> {}/4", watched));
        EXPECT_EQ(Buttons(s), "video ");
    }
    s.unlockVideoBtn->Click();
    WatchVideo();
    // Video progress stays at the number watched, unlike a gem purchase, which stores 100.
    EXPECT_EQ(Profile().GetUnlockStatus("Char03"), 4);
    EXPECT_EQ(Profile().CurrentModelID(), "Char03");
    EXPECT_EQ(Buttons(s), "selected ");
    EXPECT_NE(SaveText().find("\"Char03\": 4"), std::string::npos);
    EXPECT_EQ(analytics().Count("Char03 unlocked"), 1);

    SetCost("Char01", 30);
    s.Open("Char01");
    // 30 / 25 is rounded up to 2, and the 0 shows that progress is kept per character, not carried
    // over from Char03.
    EXPECT_EQ(s.videoAmountDisplay->text(), "<size=100%><sprite=0></size> 0/2");
}

TEST_F(CharacterScreenTest, AVideoNotWatchedToTheEndChangesNothing) {
    // Screen cannot be used here, because StartServices calls Start without settings and the ad
    // network must be told beforehand that videos end early. The steps that this test needs are
    // therefore repeated by hand.
    Start([](oc::ServiceSettings& st) { st.ads.watchToEnd = false; });
    engine->scenes().LoadScene("MainMenu");
    Frames(2);
    StartAds();
    CharacterSelectionUI& s = *MainMenu::Instance()->CharacterSelectionUI;
    SetCost("Char03", 100);
    s.Open("Char03");
    s.UnlockWithVideo();
    // Waits as long as a paying video would take, so a wrongly granted reward would have arrived
    // before the check.
    WatchVideo();
    EXPECT_EQ(Profile().GetUnlockStatus("Char03"), 0);
}

}  // namespace
