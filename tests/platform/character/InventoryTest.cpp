/*
 * Checks how an inventory stores items, fills the slots of an equip area, and equips and unequips
 * weapons over time. Adding an item creates its equipment and may place it in a slot. Choosing a
 * slot unequips the old weapon and starts a timed draw, which ends in the finish event. The
 * fixture logs these three events with their times, so the tests can compare both order and delay.
 * The last test hides and shows a held weapon without changing what is equipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "platform/character/WeaponHolster.h"

namespace oc::test {
namespace {

struct InventoryTest : CharacterFixture {
    Inventory* inv = nullptr;
    std::vector<std::string> log;
    void SetUp() override {
        // The body is created inactive, so that areas, equip points and draw time are set before
        // the components wake. SetActive comes after them.
        Object* o = Body("Player", {0, 0, 0}, "Player", "Player", false);
        inv = o->AddComponent<Inventory>();
        Object* hand = engine.world().CreateObject("RightHand", &o->transform());
        inv->equipPoints = {{"RightArm", hand}, {"LeftArm", nullptr}};
        Inventory::EquipArea weapons;
        weapons.name = "Weapons";
        // -1 marks an empty slot. The one reserved slot at index 0 stands for empty hands, and
        // weapons go in behind it.
        weapons.slots = {-1};
        weapons.reservedSlots = 1;
        inv->equipAreas = {weapons};
        inv->equipTime = 0.3f;
        o->SetActive(true);
        inv->onStartEquip.Subscribe([this](int id) { log.push_back("start " + std::to_string(id) + " t" + Frame()); });
        inv->onFinishEquip.Subscribe([this](int id) { log.push_back("finish " + std::to_string(id) + " t" + Frame()); });
        inv->onUnequip.Subscribe([this](int id) { log.push_back("unequip " + std::to_string(id)); });
    }
    // Time in tenths of a second, rounded to the nearest: 0.32 s gives 3 and 0.36 s gives 4. This
    // keeps the log independent of the exact frame.
    std::string Frame() { return std::to_string(static_cast<int>(engine.time().time() * 10 + 0.5)); }
};

TEST_F(InventoryTest, AddPlacesWeaponsAfterTheReservedSlotAndStacksAmmo) {
    EXPECT_TRUE(inv->AddItem(0, 1, false, true));
    EXPECT_TRUE(inv->AddItem(10, 24));
    EXPECT_TRUE(inv->AddItem(10, 6));
    EXPECT_TRUE(inv->AddItem(1, 1, false, false));  // not into the area
    EXPECT_FALSE(inv->AddItem(99, 1));               // unknown: logged, nothing added
    EXPECT_FALSE(inv->AddItem(11, 0));
    // Item 0 lands at index 1, behind the reserved slot. Item 1 was kept out of the area, and the
    // ammunition takes no slot either.
    EXPECT_EQ(inv->equipAreas[0].slots, (std::vector<int>{-1, 0}));
    // Three entries from four successful adds, because the second 6 rounds join the first 24 under
    // id 10.
    ASSERT_EQ(inv->items().size(), 3u);
    EXPECT_EQ(inv->items()[0].id, 0);
    EXPECT_EQ(inv->items()[1].id, 10);
    EXPECT_EQ(inv->GetAmount(10), 30);
    ASSERT_NE(inv->GetEquipment(0), nullptr);
    EXPECT_FALSE(inv->GetEquipment(0)->activeSelf());  // held only once equipped
    EXPECT_EQ(inv->GetEquipment(0)->transform().parent()->object().name(), "RightHand");
    auto* w = inv->GetEquipment(0)->GetComponent<ShooterWeapon>();
    EXPECT_EQ(w->clipSize, 12);  // from the item database
    EXPECT_EQ(w->ammoItemId, 10);
    EXPECT_EQ(w->loadedAmmo, 12);
    EXPECT_TRUE(log.empty());
}

TEST_F(InventoryTest, EquipStartsThenFinishesAfterTheDrawAndUnequipsThePrevious) {
    inv->AddItem(0, 1, true, true);  // auto-equip
    EXPECT_EQ(log, (std::vector<std::string>{"start 0 t0"}));
    EXPECT_TRUE(inv->isEquipping());
    Seconds(0.4);
    EXPECT_EQ(log.back(), "finish 0 t3");
    EXPECT_TRUE(inv->GetEquipment(0)->activeSelf());
    EXPECT_EQ(inv->EquippedItem(0), 0);

    inv->AddItem(1, 1);
    // Clearing the log here leaves just the two slot changes to compare.
    log.clear();
    // The slots are now {-1, 0, 1}, so the index goes from 1 to 2, and the next call wraps from 2
    // to 0.
    inv->NextSlot(0);  // slot 2: the rifle
    Seconds(0.4);
    inv->NextSlot(0);  // wraps to the empty hands: unequip only
    EXPECT_EQ(log, (std::vector<std::string>{"unequip 0", "start 1 t4", "finish 1 t7", "unequip 1"}));
    EXPECT_EQ(inv->equipAreas[0].equippedIndex, 0);
    EXPECT_FALSE(inv->GetEquipment(1)->activeSelf());
}

TEST_F(InventoryTest, SwitchingDuringTheDrawCancelsTheFirstFinish) {
    inv->AddItem(0, 1);
    inv->AddItem(1, 1);
    inv->EquipSlot(0, 1);
    // Two frames are far less than the 0.3 s draw, so the switch falls in the middle of it.
    Steps(2);
    inv->EquipSlot(0, 2);
    Seconds(1);
    // The first weapon is unequipped although its draw never finished, and no "finish 0" may
    // arrive later. The new draw counts its full time from the switch.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0 t0", "unequip 0", "start 1 t0", "finish 1 t4"}));
    EXPECT_FALSE(inv->GetEquipment(0)->activeSelf());
}

TEST_F(InventoryTest, DestroyingItemsEmptiesSlotsAndStartItemsArriveAtTheFirstFrame) {
    inv->AddItem(0, 1, true);
    Seconds(0.4);
    Object* held = inv->GetEquipment(0);
    // A raw pointer can't tell that its object is gone, while the Ref then tests false.
    Ref<Object> heldRef = held;
    inv->DestroyAllItems();
    Steps(1);
    EXPECT_TRUE(inv->items().empty());
    // Slots are emptied in place and not removed, so the area keeps its length of two.
    EXPECT_EQ(inv->equipAreas[0].slots, (std::vector<int>{-1, -1}));
    EXPECT_EQ(inv->EquippedItem(0), -1);
    EXPECT_FALSE(heldRef);
    EXPECT_EQ(log.back(), "unequip 0");

    // A fresh inventory with start items.
    Object* o = Body("Other", {5, 0, 0}, "Enemy", "Enemy", false);
    auto* other = o->AddComponent<Inventory>();
    other->equipAreas = {inv->equipAreas[0]};
    other->startItems = {{1, 1, true, true}, {11, 60, false, true}};
    o->SetActive(true);
    // Activation alone adds nothing. Start items come with the first frame, so code that runs
    // earlier sees an empty inventory.
    EXPECT_TRUE(other->items().empty());
    Steps(1);
    EXPECT_EQ(other->GetAmount(11), 60);
    EXPECT_TRUE(other->isEquipping());
}

TEST_F(InventoryTest, HolsterHidesAndDrawsTheHeldWeapon) {
    auto* holster = inv->object().AddComponent<WeaponHolster>();
    inv->AddItem(0, 1, true);
    Seconds(0.4);
    // Hiding only deactivates the weapon object. The slot stays equipped, which lets DrawWeapon
    // bring the same weapon back.
    holster->ForceHideWeapons();
    EXPECT_FALSE(inv->GetEquipment(0)->activeSelf());
    EXPECT_EQ(inv->EquippedItem(0), 0);  // still equipped
    holster->DrawWeapon();
    EXPECT_TRUE(inv->GetEquipment(0)->activeSelf());
}

}  // namespace
}  // namespace oc::test
