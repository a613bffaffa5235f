#pragma once
// Inventory: the items a character carries, in the order they were added, and its equip areas.
//
// An equip area is a row of slots holding item IDs (-1: empty); the first area holds the
// weapons and, by content, slot 0 is empty hands. Equipping a slot unequips the area's current
// item (onUnequip), raises onStartEquip, and after equipTime seconds of game time shows the
// item's held object and raises onFinishEquip. An empty slot raises nothing but the unequip.
// Held objects are created from the item's equipment template when the item is first added,
// under the holder of its equip point, inactive until equipped.

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/character/ItemDatabase.h"

namespace oc {

class Inventory : public Component {
    OC_COMPONENT(Inventory)
public:
    struct StartItem {
        int id = 0;
        int amount = 1;
        bool autoEquip = false;
        bool addToEquipArea = true;
        static void DeclareFields(Fields<StartItem>& f) {
            f.Add("id", &StartItem::id);
            f.Add("amount", &StartItem::amount);
            f.Add("autoEquip", &StartItem::autoEquip);
            f.Add("addToEquipArea", &StartItem::addToEquipArea);
        }
    };
    struct Item {
        int id = -1;
        int amount = 0;
        Ref<Object> equipment;  // the held object, when the item has one
    };
    struct EquipPoint {
        std::string name;
        Ref<Object> defaultHolder;  // parent of held objects; the character when null
        static void DeclareFields(Fields<EquipPoint>& f) {
            f.Add("name", &EquipPoint::name);
            f.Add("defaultHolder", &EquipPoint::defaultHolder);
        }
    };
    struct EquipArea {
        std::string name;
        std::vector<int> slots;  // item IDs, -1 empty
        int equippedIndex = 0;
        int reservedSlots = 0;   // leading slots that adding never fills (empty hands)
        static void DeclareFields(Fields<EquipArea>& f) {
            f.Add("name", &EquipArea::name);
            f.Add("slots", &EquipArea::slots);
            f.Add("equippedIndex", &EquipArea::equippedIndex);
            f.Add("reservedSlots", &EquipArea::reservedSlots);
        }
    };

    const ItemDatabase* itemDatabase = nullptr;  // the default database when not set
    std::vector<StartItem> startItems;           // added at the first frame
    std::vector<EquipPoint> equipPoints;
    std::vector<EquipArea> equipAreas;
    float equipTime = 0.25f;                     // seconds from start to finish of an equip

    Event<int> onStartEquip;   // item ID
    Event<int> onFinishEquip;
    Event<int> onUnequip;
    Event<int, int> onAddItem; // item ID, amount added

    const std::vector<Item>& items() const { return items_; }
    const Item* FindItem(int id) const;
    int GetAmount(int id) const;
    // Adds amount of the item; false for an unknown ID or an amount below 1. With
    // addToEquipArea the item takes a slot in its equip area (once); with autoEquip that slot
    // is equipped.
    bool AddItem(int id, int amount, bool autoEquip = false, bool addToEquipArea = true);
    // Takes up to amount away; returns how many were taken. The item stays listed at 0.
    int RemoveAmount(int id, int amount);
    // Removes the item, its slots and its held object.
    void DestroyItem(int id);
    void DestroyAllItems();

    EquipArea* area(int index);
    EquipPoint* FindEquipPoint(const std::string& name);
    // Item ID in the area's equipped slot, -1 when empty or no such area.
    int EquippedItem(int areaIndex = 0) const;
    // The held object of an item, or null.
    Object* GetEquipment(int id) const;
    bool isEquipping() const { return equipping_ >= 0; }
    // Equips slot of the area (ignored when out of range or already equipped and done).
    void EquipSlot(int areaIndex, int slot);
    // Equips the next slot that holds an item after the current one, wrapping to slot 0.
    void NextSlot(int areaIndex = 0);
    void UnequipArea(int areaIndex = 0);

    void OnCreate() override;
    void OnStart() override;

    static void DeclareFields(Fields<Inventory>& f) {
        f.Add("itemDatabase", &Inventory::itemDatabase);
        f.Add("startItems", &Inventory::startItems);
        f.Add("equipPoints", &Inventory::equipPoints);
        f.Add("equipAreas", &Inventory::equipAreas);
        f.Add("equipTime", &Inventory::equipTime);
    }

private:
    Item* FindMutable(int id);
    Object* MakeEquipment(const ItemInfo& info);
    Routine FinishEquip(int id, double delay);
    std::vector<Item> items_;
    int equipping_ = -1;  // item being equipped
    RoutineHandle equipRoutine_;
};

}  // namespace oc
