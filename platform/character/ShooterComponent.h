#pragma once
// ShooterComponent: the character's use of its firearms. It follows the inventory: the weapon
// whose equip finished is current until it is unequipped. Reserve rounds are the inventory's
// amount of the weapon's ammunition item; a reload waits the weapon's reload time, then moves
// up to a clip's worth from the reserve into the weapon. Without reserve a reload does not
// start. Shooting an empty weapon starts a reload when autoReload is set.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/character/Inventory.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {


class ShooterComponent : public Component {
    OC_COMPONENT(ShooterComponent)
public:
    Ref<Inventory> inventory;  // the same object's when not set
    bool autoReload = true;
    bool isReloading = false;

    Event<> onReloadStart;
    Event<> onReloadFinish;
    // A shot emptied the current weapon, or was tried on it empty, with nothing in reserve.
    Event<> onOutOfAmmo;

    ShooterWeapon* currentWeapon() const { return current_.get(); }
    // Rounds of the current weapon's ammunition in the inventory.
    int ReserveAmmo() const;
    int ReserveAmmo(const ShooterWeapon& w) const;
    // Whether the current weapon has rounds in reserve that are not loaded.
    bool HasAmmoInReserve() const { return ReserveAmmo() > 0; }
    // Loaded rounds of the current weapon (0 without one).
    int ammoCount() const;
    // Shoots the current weapon at a world point; false when there is none or it is not ready.
    bool ShootAt(const Vec3& target);
    bool Reload();
    void CancelReload();
    // Looks up the current weapon again (after a body change moved the held objects).
    void ReinitHand();

    void OnCreate() override;
    void OnDestroy() override;

    static void DeclareFields(Fields<ShooterComponent>& f) {
        f.Add("inventory", &ShooterComponent::inventory);
        f.Add("autoReload", &ShooterComponent::autoReload);
    }

private:
    Routine ReloadRoutine(double seconds);
    void OnFinishEquip(int id);
    void OnUnequip(int id);
    Ref<ShooterWeapon> current_;
    RoutineHandle reload_;
    EventToken finishToken_ = 0, unequipToken_ = 0;
};

}  // namespace oc
