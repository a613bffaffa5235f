/*
 * Ties the equipped firearm to the ammunition in the inventory. Inventory events choose the
 * current weapon, ShootAt fires it, and Reload starts a timed routine that moves rounds when its
 * wait ends. isReloading blocks shooting and a second reload, and a change of equipment cancels
 * the routine.
 */
#include "platform/character/ShooterComponent.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "platform/character/Inventory.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {

OC_REGISTER_COMPONENT(ShooterComponent)

void ShooterComponent::OnCreate() {
    if (!inventory) inventory = GetComponent<Inventory>();
    if (Inventory* inv = inventory.get()) {
        finishToken_ = inv->onFinishEquip.Subscribe([this](int id) { OnFinishEquip(id); });
        unequipToken_ = inv->onUnequip.Subscribe([this](int id) { OnUnequip(id); });
    }
}

// The handlers capture this, so they must not outlive the component.
void ShooterComponent::OnDestroy() {
    if (Inventory* inv = inventory.get()) {
        inv->onFinishEquip.Unsubscribe(finishToken_);
        inv->onUnequip.Unsubscribe(unequipToken_);
    }
}

void ShooterComponent::OnFinishEquip(int id) {
    CancelReload();
    Object* e = inventory ? inventory->GetEquipment(id) : nullptr;
    current_ = e ? e->GetComponentInChildren<ShooterWeapon>(true) : nullptr;
}

void ShooterComponent::OnUnequip(int id) {
    CancelReload();
    // The id check keeps the current weapon when some other item is unequipped; a running reload
    // is cancelled either way.
    if (current_ && current_->itemId == id) current_ = nullptr;
}

void ShooterComponent::ReinitHand() {
    if (!inventory) return;
    const int id = inventory->EquippedItem(0);
    Object* e = id >= 0 ? inventory->GetEquipment(id) : nullptr;
    current_ = e ? e->GetComponentInChildren<ShooterWeapon>(true) : nullptr;
}

int ShooterComponent::ReserveAmmo(const ShooterWeapon& w) const {
    return inventory && w.ammoItemId >= 0 ? inventory->GetAmount(w.ammoItemId) : 0;
}

int ShooterComponent::ReserveAmmo() const { return current_ ? ReserveAmmo(*current_) : 0; }

int ShooterComponent::ammoCount() const { return current_ ? current_->loadedAmmo : 0; }

bool ShooterComponent::ShootAt(const Vec3& target) {
    ShooterWeapon* w = current_.get();
    if (!w || isReloading) return false;
    const bool shot = w->Shoot(target, &transform().root().object());
    // Runs after the shot, so the shot that empties the clip already starts the reload. The next
    // line then reports no ammunition only if no reload is running and the reserve is empty.
    if (autoReload && !w->hasLoadedAmmo()) Reload();
    if (!w->hasLoadedAmmo() && !isReloading && ReserveAmmo(*w) <= 0) onOutOfAmmo.Raise();
    return shot;
}

bool ShooterComponent::Reload() {
    ShooterWeapon* w = current_.get();
    if (!w || isReloading || w->infiniteAmmo || w->loadedAmmo >= w->clipSize || ReserveAmmo(*w) <= 0) return false;
    reload_ = StartRoutine(ReloadRoutine(w->reloadTime));
    // The result relies on the routine setting isReloading as it starts.
    return isReloading;
}

void ShooterComponent::CancelReload() {
    if (!isReloading) return;
    StopRoutine(reload_);
    isReloading = false;
}

Routine ShooterComponent::ReloadRoutine(double seconds) {
    isReloading = true;
    onReloadStart.Raise();
    if (seconds > 0) co_await WaitSeconds(seconds);
    isReloading = false;
    // The weapon is looked up again because it may have gone during the wait.
    ShooterWeapon* w = current_.get();
    if (!w || !inventory) co_return;
    const int want = std::max(0, w->clipSize - w->loadedAmmo);
    // Only what the inventory gave up is loaded: with a clip of 12, 5 loaded and 4 in reserve, 7
    // are wanted, 4 are taken and the weapon holds 9.
    w->loadedAmmo += inventory->RemoveAmount(w->ammoItemId, want);
    onReloadFinish.Raise();
}

}  // namespace oc
