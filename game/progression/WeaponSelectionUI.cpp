/*
 * Lets the player pick a carried weapon and buy further panel slots during a stage. OnStart
 * registers Open with the player and binds the buttons; Open refills the slots from the first
 * equip area, puts a price on the slot at lockedIndex and registers the screen. ClickSlot either
 * closes the panel and equips, or pays for the slot on offer, and each payment moves lockedIndex
 * on by one. Panel slots and equip-area positions are different numberings, joined by the index a
 * slot remembers.
 */
#include "game/progression/WeaponSelectionUI.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/overlays/UIFocusUtility.h"
#include "game/core/IStagePlayer.h"
#include "game/progression/WeaponSelectionSlot.h"
#include "game/services/MarlinAdManager.h"
#include "platform/character/Inventory.h"

OC_REGISTER_COMPONENT(WeaponSelectionUI)

void WeaponSelectionUI::DeclareFields(oc::Fields<WeaponSelectionUI>& f) {
    f.Add("selectionSlots", &WeaponSelectionUI::selectionSlots);
    f.Add("closeBtn", &WeaponSelectionUI::closeBtn);
    f.Add("lockedIndex", &WeaponSelectionUI::lockedIndex);
}

void WeaponSelectionUI::OnStart() {
    if (closeBtn) {
        closeBtn->onClick.Subscribe([] { ClickSound::PlayClick(); });
        closeBtn->onClick.Subscribe(this, &WeaponSelectionUI::Close);
    }
    // The slot callbacks and the player's opener capture a handle, so they do nothing once the
    // panel is gone; only the Close binding is undone in OnDestroy.
    oc::Ref<WeaponSelectionUI> self = this;
    for (int i = 0; i < static_cast<int>(selectionSlots.size()); ++i)
        if (selectionSlots[static_cast<std::size_t>(i)] && selectionSlots[static_cast<std::size_t>(i)]->button)
            selectionSlots[static_cast<std::size_t>(i)]->button->onClick.Subscribe([self, i] {
                if (self) self->ClickSlot(i);
            });
    if (ExtraStageManager* stage = ExtraStageManager::Instance())
        if (IStagePlayer* player = stage->player.get())
            player->SetWeaponSelectionOpener([self] {
                if (self) self->Open();
            });
    // Opened before its first frame (the object was activated by Open): stay open.
    if (!opened_) object().SetActive(false);
}

void WeaponSelectionUI::OnDestroy() {
    if (closeBtn) closeBtn->onClick.Unsubscribe(this, &WeaponSelectionUI::Close);
}

// Null outside a stage or without a player. When the player reports no inventory, the component on
// its object is used instead.
oc::Inventory* WeaponSelectionUI::PlayerInventory() const {
    ExtraStageManager* stage = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr;
    IStagePlayer* player = stage ? stage->player.get() : nullptr;
    if (!player) return nullptr;
    if (oc::Inventory* items = player->Items()) return items;
    return player->PlayerObject().GetComponent<oc::Inventory>();
}

void WeaponSelectionUI::Open() {
    opened_ = true;
    object().SetActive(true);
    // Slots keep what an earlier opening put in them, so all are cleared first; those filled or
    // priced below become clickable again.
    for (auto& slot : selectionSlots)
        if (slot) slot->Disable();

    oc::Inventory* inventory = PlayerInventory();
    oc::Inventory::EquipArea* area = inventory ? inventory->area(0) : nullptr;
    if (area) {
        const oc::ItemDatabase* items = inventory->itemDatabase ? inventory->itemDatabase : oc::ItemDatabase::Default(engine());
        // Puts the item at an equip-area position into a panel slot. Passing the position along
        // lets ClickSlot equip the right item although the panel order differs. An item missing
        // from the database gets no picture.
        auto fill = [&](int slot, int position) {
            if (slot >= static_cast<int>(selectionSlots.size()) || !selectionSlots[static_cast<std::size_t>(slot)]) return;
            const oc::ItemInfo* info = items ? items->Find(area->slots[static_cast<std::size_t>(position)]) : nullptr;
            selectionSlots[static_cast<std::size_t>(slot)]->SetItem(
                position, info ? engine().assets().Find<oc::Sprite>(info->icon) : nullptr);
        };
        // The equipped item first, then the others in order; more items than slots are not shown.
        const int equipped = area->equippedIndex;
        const bool equippedHolds = equipped >= 0 && equipped < static_cast<int>(area->slots.size()) &&
                                   area->slots[static_cast<std::size_t>(equipped)] >= 0;
        // A negative slot value is an empty position. With area slots {5, -1, 8, 3} and position 2
        // equipped, the panel shows positions 2, 0, 3 in that order.
        int next = 0;
        if (equippedHolds) fill(next++, equipped);
        for (int p = 0; p < static_cast<int>(area->slots.size()) && next < kSlotCount; ++p)
            if (p != equipped && area->slots[static_cast<std::size_t>(p)] >= 0) fill(next++, p);
    }
    // Comes after the clearing, because Disable has turned off the slot on offer as well. At
    // kSlotCount nothing is left to sell.
    if (lockedIndex < kSlotCount) ShowPriceOf(lockedIndex);
    ScreenManager* screens = ScreenManager::Instance();
    ScreenManager::Screen screen{kScreenName, &object(), true, screens->AnswerList()};
    screen.answers.push_back({"close", closeBtn});
    for (const auto& slot : selectionSlots)
        if (slot) screen.answers.push_back({"slot", slot->button});
    screens->Open(std::move(screen));
    // The value 1 means that pointing at the slot is still due; PointAtSecondSlot sets 2 once it
    // succeeds, and a failed try leaves it due for the next opening.
    if (engine().prefs().GetInt(kTutorialKey, 0) == 1) StartRoutine(PointAtSecondSlot());
}

oc::Routine WeaponSelectionUI::PointAtSecondSlot() {
    co_await oc::NextFrame();
    // Only a slot that holds a weapon can be pointed at; without one the tutorial waits.
    if (selectionSlots.size() < 2 || !selectionSlots[1] || !selectionSlots[1]->button ||
        !ScreenManager::Instance()->Spotlight("WeaponSlotTutorial", *selectionSlots[1]->button, kFocusCanvasOrder, false,
                                              true, false))
        co_return;
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->UpdatePrefValue(kTutorialKey, 2);
    else engine().prefs().SetInt(kTutorialKey, 2);
}

void WeaponSelectionUI::ShowPriceOf(int slot) {
    if (slot < 0 || slot >= static_cast<int>(selectionSlots.size()) || !selectionSlots[static_cast<std::size_t>(slot)])
        return;
    const int money = ExtraDataManager::Instance() ? ExtraDataManager::Instance()->Money() : 0;
    selectionSlots[static_cast<std::size_t>(slot)]->ShowPrice(money);
}

void WeaponSelectionUI::ShowNextSlot() {
    ++lockedIndex;
    // From 6 the index goes to 7, which equals kSlotCount: the last slot is sold and no price is
    // shown.
    if (lockedIndex < kSlotCount) ShowPriceOf(lockedIndex);
}

void WeaponSelectionUI::UnlockSlot(int slot) {
    selectionSlots[static_cast<std::size_t>(slot)]->Unlock();
    ShowNextSlot();
}

void WeaponSelectionUI::ClickSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(selectionSlots.size()) || !selectionSlots[static_cast<std::size_t>(slot)])
        return;
    WeaponSelectionSlot& s = *selectionSlots[static_cast<std::size_t>(slot)];
    if (!s.IsLocked()) {
        if (s.index < 0) return;
        // Read before Close and used after it, so the panel is already shut when the weapon
        // changes.
        const int position = s.index;
        Close();
        if (oc::Inventory* inventory = PlayerInventory()) inventory->EquipSlot(0, position);
        return;
    }
    // Slots open in order: only the one on offer can be bought.
    if (slot != lockedIndex) return;
    if (s.price == WeaponSelectionSlot::kVideoPrice) {
        oc::Ref<WeaponSelectionUI> self = this;
        // The answer comes through a callback, so the reward counts only if this slot is still the
        // one on offer; a repeated answer for it unlocks nothing more.
        Marlin::MarlinAdManager::ShowAdsReward(
            [self, slot](int paid) {
                if (paid != 0 && self && slot == self->lockedIndex) self->UnlockSlot(slot);
            },
            kVideoPlacement, true);
        return;
    }
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile || profile->Money() < s.price) return;
    // Charged before UnlockSlot, which shows the next price against the remaining money: with 3000
    // and a price of 2000, the next price is judged by 1000.
    profile->AddMoney(-s.price, CurrencyCause::Unlock);
    UnlockSlot(slot);
}

void WeaponSelectionUI::Close() {
    object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}
