/*
 * Keeps a list of carried items beside rows of slots that refer to them by ID, and shows or hides
 * the held objects as slots are equipped. Adding an item creates its held object hidden, may give
 * it a slot and may equip that slot. Equipping hides the old object at once and leaves it to a
 * routine to show the new one after a delay. equipping_ and equipRoutine_ describe the one equip
 * in progress, shared by all areas, so starting another cancels it.
 */
#include "platform/character/Inventory.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {

OC_REGISTER_COMPONENT(Inventory)

void Inventory::OnCreate() {
    if (!itemDatabase) itemDatabase = ItemDatabase::Default(engine());
    for (auto& a : equipAreas) {
        // Slots with an ID the database does not know become empty; without a database they stay
        // as they are.
        std::replace_if(a.slots.begin(), a.slots.end(), [this](int id) {
            return id >= 0 && itemDatabase && !itemDatabase->Find(id);
        }, -1);
        // An area with no slots also gets index 0, so readers of the index still have to check it
        // against the size.
        if (a.equippedIndex < 0 || a.equippedIndex >= static_cast<int>(a.slots.size())) a.equippedIndex = 0;
    }
}

void Inventory::OnStart() {
    // Copy: a listener may change the list while items arrive.
    const auto start = startItems;
    for (const auto& s : start) AddItem(s.id, s.amount, s.autoEquip, s.addToEquipArea);
}

const Inventory::Item* Inventory::FindItem(int id) const {
    for (const auto& i : items_)
        if (i.id == id) return &i;
    return nullptr;
}

// Casting const away is legal because this method is not const, so the list it points into is not
// either. The pointer holds only until items_ changes.
Inventory::Item* Inventory::FindMutable(int id) { return const_cast<Item*>(FindItem(id)); }

int Inventory::GetAmount(int id) const {
    const Item* i = FindItem(id);
    return i ? i->amount : 0;
}

Inventory::EquipArea* Inventory::area(int index) {
    return index >= 0 && index < static_cast<int>(equipAreas.size()) ? &equipAreas[index] : nullptr;
}

Inventory::EquipPoint* Inventory::FindEquipPoint(const std::string& name) {
    for (auto& p : equipPoints)
        if (p.name == name) return &p;
    return nullptr;
}

int Inventory::EquippedItem(int areaIndex) const {
    if (areaIndex < 0 || areaIndex >= static_cast<int>(equipAreas.size())) return -1;
    const EquipArea& a = equipAreas[areaIndex];
    if (a.equippedIndex < 0 || a.equippedIndex >= static_cast<int>(a.slots.size())) return -1;
    return a.slots[a.equippedIndex];
}

Object* Inventory::GetEquipment(int id) const {
    const Item* i = FindItem(id);
    return i ? i->equipment.get() : nullptr;
}

Object* Inventory::MakeEquipment(const ItemInfo& info) {
    if (info.equipment.empty()) return nullptr;
    EquipPoint* p = FindEquipPoint(info.equipPoint);
    // An unknown equip point, or one without a holder, falls back to the character's own
    // transform.
    Transform* holder = p && p->defaultHolder ? &p->defaultHolder->transform() : &transform();
    Object* o = engine().assets().Instantiate(info.equipment, holder);
    if (!o) {
        Log::Warning("{}: item {} \"{}\" names equipment \"{}\" that does not exist", object().name(), info.id,
                     info.name, info.equipment);
        return nullptr;
    }
    o->transform().SetLocalPosition(Vec3(0));
    o->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    if (auto* w = o->GetComponent<ShooterWeapon>()) w->ApplyItem(info);
    o->SetActive(false);
    return o;
}

bool Inventory::AddItem(int id, int amount, bool autoEquip, bool addToEquipArea) {
    const ItemInfo* info = itemDatabase ? itemDatabase->Find(id) : nullptr;
    if (!info) {
        Log::Warning("{}: no item with ID {} in the item database; nothing added", object().name(), id);
        return false;
    }
    if (amount < 1) return false;
    Item* item = FindMutable(id);
    if (!item) {
        // Listed with amount 0 first, so the count below treats new and known items alike.
        items_.push_back(Item{id, 0, {}});
        item = &items_.back();
        item->equipment = MakeEquipment(*info);
    }
    const int before = item->amount;
    // With maxAmount 100 and 90 held, adding 20 leaves 100, and onAddItem reports 10.
    item->amount = std::min(info->maxAmount, item->amount + amount);
    if (!item->equipment && !info->equipment.empty()) item->equipment = MakeEquipment(*info);

    int slot = -1;
    // An item with equipArea -1 gets no area here, so it takes no slot and autoEquip has no
    // effect.
    EquipArea* a = addToEquipArea ? area(info->equipArea) : nullptr;
    if (a) {
        auto it = std::find(a->slots.begin(), a->slots.end(), id);
        if (it != a->slots.end()) {
            slot = static_cast<int>(it - a->slots.begin());
        } else {
            // The search starts past the reserved slots: with reservedSlots 1 and slots {-1, -1,
            // 7}, the item goes into slot 1.
            for (int s = std::max(0, a->reservedSlots); s < static_cast<int>(a->slots.size()); ++s)
                if (a->slots[s] < 0) {
                    slot = s;
                    break;
                }
            // No free slot, so the row grows. It is first padded up to the reserved count: an
            // empty row with reservedSlots 1 becomes {-1, id}.
            if (slot < 0) {
                while (static_cast<int>(a->slots.size()) < a->reservedSlots) a->slots.push_back(-1);
                a->slots.push_back(id);
                slot = static_cast<int>(a->slots.size()) - 1;
            } else {
                a->slots[slot] = id;
            }
        }
    }
    onAddItem.Raise(id, item ? item->amount - before : 0);
    // Listeners have run by now, so the area is passed by index and EquipSlot looks it up and
    // checks it again.
    if (a && autoEquip && slot >= 0) EquipSlot(info->equipArea, slot);
    return true;
}

int Inventory::RemoveAmount(int id, int amount) {
    Item* i = FindMutable(id);
    if (!i || amount <= 0) return 0;
    // Asking for 5 when 3 are held takes 3 and returns 3.
    const int n = std::min(amount, i->amount);
    i->amount -= n;
    return n;
}

void Inventory::DestroyItem(int id) {
    for (int ai = 0; ai < static_cast<int>(equipAreas.size()); ++ai) {
        EquipArea& a = equipAreas[ai];
        // Must come before the slots are cleared and the item erased: UnequipArea reads the ID
        // from the slot and finds the object to hide through the item list.
        if (EquippedItem(ai) == id) UnequipArea(ai);
        std::replace(a.slots.begin(), a.slots.end(), id, -1);
    }
    // Searched only after the unequip events, whose listeners may have changed the list.
    auto it = std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
    if (it == items_.end()) return;
    if (Object* e = it->equipment.get()) engine().world().Destroy(e);
    items_.erase(it);
}

void Inventory::DestroyAllItems() {
    while (!items_.empty()) DestroyItem(items_.front().id);
}

void Inventory::UnequipArea(int areaIndex) {
    EquipArea* a = area(areaIndex);
    if (!a) return;
    const int current = EquippedItem(areaIndex);
    // A pending equip is cancelled even when the equipped slot turns out to be empty.
    if (equipRoutine_) StopRoutine(equipRoutine_);
    equipping_ = -1;
    if (current < 0) return;
    if (Object* e = GetEquipment(current)) e->SetActive(false);
    a->equippedIndex = 0;
    // Slot 0 may hold an item too: then it is what remains equipped, without a draw.
    onUnequip.Raise(current);
}

void Inventory::EquipSlot(int areaIndex, int slot) {
    EquipArea* a = area(areaIndex);
    if (!a || slot < 0 || slot >= static_cast<int>(a->slots.size())) return;
    // Nothing to do when the slot is already selected, no equip is running, and it is empty or its
    // object is showing. An item without a held object does not pass this test, so selecting it
    // again repeats the equip and its events.
    if (slot == a->equippedIndex && equipping_ < 0 && (a->slots[slot] < 0 || (GetEquipment(a->slots[slot]) &&
                                                                               GetEquipment(a->slots[slot])->activeSelf())))
        return;
    const int current = EquippedItem(areaIndex);
    if (equipRoutine_) StopRoutine(equipRoutine_);
    equipping_ = -1;
    if (current >= 0) {
        if (Object* e = GetEquipment(current)) e->SetActive(false);
        onUnequip.Raise(current);
    }
    a = area(areaIndex);  // a listener may have changed the areas
    if (!a || slot >= static_cast<int>(a->slots.size())) return;
    a->equippedIndex = slot;
    const int id = a->slots[slot];
    if (id < 0) return;
    // Set before the event so that the test after it can tell whether a listener changed the
    // equip.
    equipping_ = id;
    onStartEquip.Raise(id);
    if (equipping_ != id) return;  // a listener equipped something else meanwhile
    equipRoutine_ = StartRoutine(FinishEquip(id, equipTime));
    // FinishEquip resets equipping_, so the second condition keeps an equip that has already
    // finished from finishing twice.
    if (!equipRoutine_ && equipping_ == id) {  // inactive character: finish at once
        equipping_ = -1;
        if (Object* e = GetEquipment(id)) e->SetActive(true);
        onFinishEquip.Raise(id);
    }
}

Routine Inventory::FinishEquip(int id, double delay) {
    if (delay > 0) co_await WaitSeconds(delay);
    // The state is cleared before the event, so a listener that equips another slot does not try
    // to stop this routine while it is still running.
    equipping_ = -1;
    equipRoutine_ = {};
    if (Object* e = GetEquipment(id)) e->SetActive(true);
    onFinishEquip.Raise(id);
}

void Inventory::NextSlot(int areaIndex) {
    EquipArea* a = area(areaIndex);
    if (!a || a->slots.empty()) return;
    const int n = static_cast<int>(a->slots.size());
    for (int k = 1; k <= n; ++k) {
        // With slots {-1, 5, -1, 7} and index 1, slot 2 is skipped and slot 3 equipped; from 3 it
        // wraps to slot 0, which is accepted even when empty.
        const int s = (a->equippedIndex + k) % n;
        if (s == 0 || a->slots[s] >= 0) {
            EquipSlot(areaIndex, s);
            return;
        }
    }
}

}  // namespace oc
