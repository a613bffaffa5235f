// The menu's weapon skin window: where a type opens, the buttons of a locked skin, unlocking
// with gems and videos, and the skin a held weapon wears.

#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/LobbyCharacterRandom.h"
#include "game/core/MainMenu.h"
#include "game/core/WeaponSkinItem.h"
#include "game/progression/UnlockRule.h"
#include "game/progression/WeaponPaintSlot.h"
#include "game/progression/WeaponSkinWindow.h"
#include "game/progression/WeaponTypeSlot.h"

namespace {

class WeaponSkinWindowTest : public progressiontest::ProgressionFixture {
protected:
    // Starts the services and the menu with the given gems already in the profile. Tests call it
    // first, because Profile, Registry and Skin need the running services.
    WeaponSkinWindow& Window(int gems) {
        StartServices("MainMenu", [&](ExtraDataManager& p) { p.SetGem(gems); });
        auto* w = engine->world().FindObjectOfType<WeaponSkinWindow>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    WeaponSkinItem* Skin(const std::string& id) { return Registry().FindWeaponSkin(WeaponSkinType::Pistol, id); }
    // Puts the visible controls into one string, in a fixed order and each followed by a space, so
    // one comparison also proves that the others are hidden: "gems video " means neither select
    // nor selected.
    static std::string Buttons(WeaponSkinWindow& w) {
        std::string out;
        if (w.unlockBtn->object().activeSelf()) out += "gems ";
        if (w.unlockVideoBtn->object().activeSelf()) out += "video ";
        if (w.selectBtn->object().activeSelf()) out += "select ";
        if (w.selectedIndicator->activeSelf()) out += "selected ";
        return out;
    }
    // Opens the window on the pistol and previews the skin of that ID.
    void PreviewPistol(WeaponSkinWindow& w, const std::string& id) {
        // The window is opened first, so that its slots hold the pistol's skins when they are
        // searched. The first slot with the skin ends the helper; the failure below is reached
        // when none has it.
        w.Open();
        for (int k = 0; k < static_cast<int>(w.paintSlotList.size()); ++k)
            if (w.paintSlotList[static_cast<std::size_t>(k)]->skinItem == Skin(id)) return w.PreviewPaint(k);
        ADD_FAILURE() << "no paint slot holds " << id;
    }
};

TEST_F(WeaponSkinWindowTest, ATypeOpensOnItsLastLockedSkinOrItsFirst) {
    WeaponSkinWindow& w = Window(0);
    ASSERT_EQ(w.typeList[0]->type, WeaponSkinType::Pistol);
    w.Open();
    EXPECT_EQ(w.currentTypeIndex, 0);
    // Pistol skins in ID order: the free one named after the type, Carbon (40), Gold (120).
    EXPECT_EQ(w.previewedSkin(), Skin("Pistol_Gold"));
    EXPECT_FALSE(w.paintSlotList[3]->object().activeSelf()) << "slots after the last skin are hidden";
    // Written straight into the profile, which unlocks the skin without spending gems.
    Profile().SetUnlockStatus("Pistol_Gold", UnlockRule::kBoughtProgress);
    // The type is opened again because the skin to preview is chosen at that moment: with Gold
    // unlocked, the last locked one is Carbon.
    w.SwitchType(0);
    EXPECT_EQ(w.previewedSkin(), Skin("Pistol_Carbon"));
    Profile().SetUnlockStatus("Pistol_Carbon", UnlockRule::kBoughtProgress);
    w.SwitchType(0);
    EXPECT_EQ(w.previewedSkin(), Skin("Pistol")) << "all unlocked: the first skin";
    EXPECT_EQ(Buttons(w), "selected ") << "the smallest ID is the type's choice until one is made";
    // Slot 2 is Gold, unlocked but not the chosen skin, so it can be selected and no longer
    // bought.
    w.PreviewPaint(2);
    EXPECT_EQ(Buttons(w), "select ");
}

TEST_F(WeaponSkinWindowTest, AFreshProfileWearsEachTypesFreeSkinAndOldSavesKeepTheirs) {
    // The window itself is not used here; the call starts the services with a new profile.
    Window(0);
    for (const auto& [type, skins] : Registry().weaponSkins) {
        WeaponSkinItem* worn = Profile().GetWeaponSkin(type);
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->itemInfo.cost, 0) << WeaponSkinTypeName(type) << " starts on a priced skin";
        EXPECT_TRUE(UnlockRule::IsUnlocked(Profile().GetUnlockStatus(worn->itemInfo.ID), worn->itemInfo.cost));
    }
    // A save written when the free skins were named "<Type>_Standard".
    Profile().currentWeaponSkin[WeaponSkinType::Rifle] = "Rifle_Standard";
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Rifle), Registry().FindWeaponSkin(WeaponSkinType::Rifle, "Rifle"));
    Profile().SetWeaponSkin(WeaponSkinType::Pistol, "Pistol_Standard");
    Profile().SaveGame();
    EXPECT_NE(SaveText().find("\"Rifle\": \"Rifle\""), std::string::npos) << SaveText();
    EXPECT_NE(SaveText().find("\"Pistol\": \"Pistol\""), std::string::npos) << SaveText();
}

TEST_F(WeaponSkinWindowTest, ALockedSkinShowsTheGemButtonAndWithoutGemsTheVideoCounter) {
    WeaponSkinWindow& w = Window(10);
    // Changes the catalogue's own entry, so the window works with 50 gems as the price; 10 gems
    // are too few and the videos are offered as well.
    Skin("Pistol_Carbon")->itemInfo.cost = 50;
    PreviewPistol(w, "Pistol_Carbon");
    EXPECT_EQ(Buttons(w), "gems video ");
    EXPECT_EQ(w.unlockVideoDisplay->text(), "<size=100%><sprite=0></size> 0/2");
    EXPECT_EQ(w.priceDisplay->text(), "50");
    Profile().SetGem(50);
    // Previews the same slot again to refresh the buttons. Having exactly the price counts as
    // enough, so the video button goes.
    w.PreviewPaint(w.currentPaintIndex);
    EXPECT_EQ(Buttons(w), "gems ");
}

TEST_F(WeaponSkinWindowTest, BuyingWithGemsStoresAHundredSelectsAndSaves) {
    WeaponSkinWindow& w = Window(200);
    PreviewPistol(w, "Pistol_Gold");
    w.unlockBtn->Click();
    // 200 - 120 leaves 80.
    EXPECT_EQ(Profile().Gem(), 80);
    EXPECT_EQ(Profile().GetUnlockStatus("Pistol_Gold"), 100);
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Pistol), Skin("Pistol_Gold"));
    EXPECT_EQ(Buttons(w), "selected ");
    // The purchase is in the save without the window having been closed.
    EXPECT_NE(SaveText().find("\"Pistol_Gold\": 100"), std::string::npos);
    EXPECT_EQ(analytics().Count("Pistol_Gold unlocked"), 1);
}

TEST_F(WeaponSkinWindowTest, ARefusedPurchaseChangesNothing) {
    WeaponSkinWindow& w = Window(100);
    WeaponSkinItem* before = Profile().GetWeaponSkin(WeaponSkinType::Pistol);
    PreviewPistol(w, "Pistol_Gold");
    // 100 gems against a price of 120. The method is called directly, so its own check of the gems
    // is what refuses.
    w.UnlockWithGems();
    EXPECT_EQ(Profile().Gem(), 100);
    EXPECT_EQ(Profile().GetUnlockStatus("Pistol_Gold"), 0);
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Pistol), before);
    EXPECT_EQ(Buttons(w), "gems video ");
}

TEST_F(WeaponSkinWindowTest, EachVideoAddsOneAndTheLastOneSelects) {
    WeaponSkinWindow& w = Window(0);
    // Chosen explicitly, so that the first video can be seen to leave the choice alone.
    Profile().SetWeaponSkin(WeaponSkinType::Pistol, "Pistol");
    PreviewPistol(w, "Pistol_Carbon");  // 40 gems: two videos
    w.unlockVideoBtn->Click();
    WatchVideo();
    EXPECT_EQ(Profile().GetUnlockStatus("Pistol_Carbon"), 1);
    EXPECT_EQ(w.unlockVideoDisplay->text(), "<size=100%><sprite=0></size> 1/2");
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Pistol), Skin("Pistol"));
    w.unlockVideoBtn->Click();
    WatchVideo();
    // Progress counts videos, so the skin is unlocked at 2 here, whereas a purchase with gems
    // stores 100 for the same state.
    EXPECT_EQ(Profile().GetUnlockStatus("Pistol_Carbon"), 2);
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Pistol), Skin("Pistol_Carbon"));
    EXPECT_EQ(Buttons(w), "selected ");
    EXPECT_NE(SaveText().find("\"Pistol_Carbon\": 2"), std::string::npos);
}

TEST_F(WeaponSkinWindowTest, ClosingSavesTheChoiceAndBringsTheMenuBack) {
    WeaponSkinWindow& w = Window(0);
    Profile().SetUnlockStatus("Pistol_Gold", UnlockRule::kBoughtProgress);
    PreviewPistol(w, "Pistol_Gold");
    // Selecting an unlocked skin costs nothing; the profile has no gems in this test.
    w.selectBtn->Click();
    EXPECT_EQ(Buttons(w), "selected ");
    w.closeBtn->Click();
    EXPECT_NE(SaveText().find("\"Pistol\": \"Pistol_Gold\""), std::string::npos) << SaveText();
    EXPECT_EQ(Profile().GetWeaponSkin(WeaponSkinType::Pistol), Skin("Pistol_Gold"));
    EXPECT_TRUE(MainMenu::Instance()->lobbyCharacterRandom->object().activeSelf());
}

}  // namespace
