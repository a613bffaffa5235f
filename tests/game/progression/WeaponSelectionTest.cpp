// The in-stage weapon selection panel: which weapons show where, the locked slots and their
// prices, and the one-time weapon-switch tutorial.

#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/UIControl.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/progression/WeaponSelectionSlot.h"
#include "game/progression/WeaponSelectionUI.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"

namespace {

// PriceText divides by a thousand, rounds to one decimal and drops the decimal when it is zero,
// then puts the video mark after the number. The red colour tag goes in front only when the money
// is below the price.
TEST(WeaponSelectionSlotTest, PricesShowInThousandsWithTheVideoMarkAndRedWhenShort) {
    struct Case {
        int price, money;
        const char* text;
    };
    // One coin short of 1500 turns the text red and exactly 1500 does not, so the comparison is
    // strict. A price of 1250 is 1.25 thousand and shows as 1.3k, while 12000 shows as 12k. The -1
    // row is a slot paid by video: it has no number and no red, even with no money at all.
    const Case cases[] = {
        {1500, 1499, "<color=#FF4040>1.5k <sprite=0>"},
        {1500, 1500, "1.5k <sprite=0>"},
        {1000, 0, "<color=#FF4040>1k <sprite=0>"},
        {1250, 9000, "1.3k <sprite=0>"},
        {12000, 20000, "12k <sprite=0>"},
        {-1, 0, "<sprite=0>"},
    };
    for (const Case& c : cases) EXPECT_EQ(WeaponSelectionSlot::PriceText(c.price, c.money), c.text) << c.price;
}

class WeaponSelectionTest : public progressiontest::ProgressionFixture {
protected:
    // A stage whose player carries `weapons` weapons (item IDs 100, 101, ...) in its first
    // equip area, after the empty hands.
    WeaponSelectionUI& Panel(int weapons) {
        StartServices("");
        // IDs 100 to 108 all belong to equip area 0. Nine entries cover the largest panel asked
        // for here, which is eight weapons.
        for (int i = 0; i < 9; ++i) {
            oc::ItemInfo info;
            info.id = 100 + i;
            info.kind = oc::ItemKind::Weapon;
            info.equipArea = 0;
            info.icon = "icon_test";
            database.items.push_back(info);
        }
        StartStageWithHud();
        inventory = player->object().AddComponent<oc::Inventory>();
        inventory->itemDatabase = &database;
        // With no equip time, a weapon switch is done within the one or two frames that the tests
        // step before they read the equipped item.
        inventory->equipTime = 0;
        // The area starts with -1, the empty hands, at position 0. The weapons added next
        // therefore take positions 1, 2 and so on, which puts item 100 at position 1 and item 103
        // at position 4.
        inventory->equipAreas.push_back({"Weapons", {-1}, 0, 1});
        for (int i = 0; i < weapons; ++i) inventory->AddItem(100 + i, 1, false, true);
        Frames(1);
        auto* panel = stage->UIControl->weaponSelectionUI->GetComponent<WeaponSelectionUI>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // The equip-area positions the panel's slots show; -1 where a slot shows nothing.
    std::vector<int> Shown(WeaponSelectionUI& p) {
        std::vector<int> out;
        // The display decides, not the index: a slot whose item display is hidden reads as -1
        // whatever index it still holds.
        for (auto& s : p.selectionSlots) out.push_back(s->itemDisplay->object().activeSelf() ? s->index : -1);
        return out;
    }
    WeaponSelectionSlot& SlotAt(WeaponSelectionUI& p, int i) { return *p.selectionSlots[static_cast<std::size_t>(i)]; }
    bool PriceShows(WeaponSelectionUI& p, int i) { return SlotAt(p, i).priceDisplay->object().activeSelf(); }

    oc::ItemDatabase database;
    // Set by Panel and null until then. The component belongs to the player object, not to the
    // fixture.
    oc::Inventory* inventory = nullptr;
};

TEST_F(WeaponSelectionTest, StartsHiddenAndOpensWithTheEquippedWeaponFirst) {
    WeaponSelectionUI& p = Panel(8);
    EXPECT_FALSE(p.isOpen());
    ASSERT_EQ(p.selectionSlots.size(), 7u);
    // Area 0, position 4, which holds item 103. The frame after it lets the switch take effect
    // before the panel reads the equipped position.
    inventory->EquipSlot(0, 4);
    Frames(1);
    p.Open();
    EXPECT_TRUE(p.isOpen());
    // Opening puts the game on the paused time scale. Closing has to bring it back to 1, which is
    // checked after the click below.
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), ExtraStageManager::kPausedTimeScale);
    // Eight weapons at positions 1..8 with the fourth equipped: seven slots, the last weapon left out.
    EXPECT_EQ(Shown(p), (std::vector<int>{4, 1, 2, 3, 5, 6, 7}));
    // Slots 0 to 2 are free and slot 3 is the first locked one. Only the slot on offer carries a
    // price, so slot 4 shows none although it is locked too.
    EXPECT_TRUE(PriceShows(p, 3));
    EXPECT_FALSE(PriceShows(p, 4));

    // Slot 1 shows position 1, because the equipped position 4 moved to the front and pushed the
    // others back by one.
    SlotAt(p, 1).button->Click();
    EXPECT_FALSE(p.isOpen());
    EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1);
    Frames(2);
    EXPECT_EQ(inventory->EquippedItem(0), 100) << "the weapon at position 1";
}

TEST_F(WeaponSelectionTest, FewerWeaponsLeaveTheOtherSlotsEmptyAndUnclickable) {
    WeaponSelectionUI& p = Panel(2);
    p.Open();
    EXPECT_EQ(Shown(p), (std::vector<int>{1, 2, -1, -1, -1, -1, -1}));
    // Slots 2 and 3 are both empty, but for different reasons. Slot 2 is free and has no weapon to
    // equip, so it refuses clicks. Slot 3 is locked and on offer, so it must stay clickable to be
    // bought.
    EXPECT_FALSE(SlotAt(p, 2).button->interactable);
    EXPECT_TRUE(SlotAt(p, 3).button->interactable) << "the slot on offer takes clicks for its price";
}

TEST_F(WeaponSelectionTest, LockedSlotsOpenInOrderForMoneyOrAVideo) {
    WeaponSelectionUI& p = Panel(7);
    // Content prices: 1500, a video, 4000, a video.
    ASSERT_EQ(SlotAt(p, 3).price, 1500);
    ASSERT_EQ(SlotAt(p, 4).price, WeaponSelectionSlot::kVideoPrice);
    // 1000 is less than the 1500 of slot 3, so the price opens in red and the click below must
    // leave both the lock and the money as they are.
    Profile().SetMoney(1000);
    p.Open();
    EXPECT_EQ(SlotAt(p, 3).priceDisplay->text(), "<color=#FF4040>1.5k <sprite=0>");
    p.ClickSlot(3);
    EXPECT_TRUE(SlotAt(p, 3).IsLocked()) << "not enough money: still locked";
    EXPECT_EQ(Profile().Money(), 1000);

    Profile().SetMoney(5000);
    // 5000 would cover the 4000 that slot 5 costs, so the refusal comes from the order of the
    // slots and not from a lack of money.
    p.ClickSlot(5);
    EXPECT_TRUE(SlotAt(p, 5).IsLocked()) << "only the slot on offer can be bought";
    p.ClickSlot(3);
    EXPECT_FALSE(SlotAt(p, 3).IsLocked());
    // 5000 less the price of 1500. The purchase also moves lockedIndex on to slot 4, which now
    // shows its price in turn.
    EXPECT_EQ(Profile().Money(), 3500);
    EXPECT_EQ(p.lockedIndex, 4);
    EXPECT_TRUE(PriceShows(p, 4));
    EXPECT_EQ(SlotAt(p, 4).priceDisplay->text(), "<sprite=0>");

    p.ClickSlot(4);
    EXPECT_TRUE(SlotAt(p, 4).IsLocked()) << "nothing before the video pays";
    WatchVideo();
    EXPECT_FALSE(SlotAt(p, 4).IsLocked());
    EXPECT_EQ(Profile().Money(), 3500) << "a video slot costs no money";
    EXPECT_EQ(p.lockedIndex, 5);

    // Enough for the 4000 of slot 5. That purchase puts slot 6 on offer, and its click needs a
    // video before it opens.
    Profile().SetMoney(10000);
    p.ClickSlot(5);
    p.ClickSlot(6);
    WatchVideo();
    // One past the last slot index, which is how the panel records that nothing is left to unlock.
    // Code that uses lockedIndex as an index has to allow for this value.
    EXPECT_EQ(p.lockedIndex, 7);
    for (int i = 3; i < 7; ++i) EXPECT_FALSE(SlotAt(p, i).IsLocked()) << i;
    p.ShowNextSlot();  // past the last slot: nothing to show, nothing breaks
    p.Close();
    p.Open();
    EXPECT_EQ(Shown(p), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    SlotAt(p, 6).button->Click();
    EXPECT_FALSE(p.isOpen()) << "an unlocked slot equips";
}

// The WeaponSwitchShow preference carries the tutorial's progress. The first revive sets it to 1,
// opening the panel moves it to 2 a frame later, and from 2 on a revive leaves it alone and shows
// the character trial.
TEST_F(WeaponSelectionTest, TheSwitchTutorialShowsOnceThenThePanelPointsAtTheSecondSlot) {
    WeaponSelectionUI& p = Panel(3);
    ASSERT_TRUE(stage->showWeaponSwitchTutorial);
    stage->RevivePlayer(false);
    Frames(2);
    EXPECT_EQ(engine->prefs().GetInt("WeaponSwitchShow"), 1);
    p.Open();
    // Open alone does not advance the preference. The step to 2 needs a frame with the panel open,
    // so closing before that frame would not be the same case.
    EXPECT_EQ(engine->prefs().GetInt("WeaponSwitchShow"), 1) << "a frame later";
    Frames(1);
    EXPECT_EQ(engine->prefs().GetInt("WeaponSwitchShow"), 2);
    p.Close();

    // Once seen, a revive offers the trial instead.
    auto* trial = stage->UIControl->characterTrialUI->GetComponent<CharacterTrialUI>();
    trial->lastShown = -100;
    stage->RevivePlayer(false);
    Frames(2);
    EXPECT_EQ(engine->prefs().GetInt("WeaponSwitchShow"), 2);
    EXPECT_TRUE(trial->isShowing());
}

}  // namespace

namespace {

// Uses the player and the weapons that the City scene sets up, where the fixture above builds its
// own inventory.
class WeaponSelectionCityTest : public progressiontest::ProgressionFixture {};

TEST_F(WeaponSelectionCityTest, TheSwitchWeaponActionOpensThePanelOnThePlayersWeapons) {
    StartServices("City");
    auto* control = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->openWeaponSelection) << "the panel offers itself to the player";
    auto* panel = ExtraStageManager::Instance()->UIControl->weaponSelectionUI->GetComponent<WeaponSelectionUI>();
    EXPECT_FALSE(panel->isOpen());
    control->openWeaponSelection();
    ASSERT_TRUE(panel->isOpen());
    oc::Inventory::EquipArea* area = control->itemManager->area(0);
    int carried = 0;
    // Entries below zero hold no weapon, such as the empty hands, and must not be counted as
    // carried.
    for (int id : area->slots) carried += id >= 0 ? 1 : 0;
    ASSERT_GE(carried, 1);
    int shown = 0;
    for (auto& slot : panel->selectionSlots) shown += slot->itemDisplay->object().activeSelf() ? 1 : 0;
    // The counts can only agree while the player carries no more weapons than the panel has slots.
    EXPECT_EQ(shown, carried);
    // Taken before the click, so that the later comparison uses the position that was on show when
    // the slot was chosen.
    const int position = panel->selectionSlots[0]->index;
    panel->selectionSlots[0]->button->Click();
    EXPECT_FALSE(panel->isOpen());
    // The equip time is not set to zero here as it is in Panel, so the switch gets a full second
    // to finish.
    Seconds(1);
    EXPECT_EQ(control->itemManager->EquippedItem(0), area->slots[static_cast<std::size_t>(position)]);
}

}  // namespace
