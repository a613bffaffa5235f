#pragma once
// ItemInfo: one entry of the item database.

#include <string>

#include "engine/assets/TypeRegistry.h"

namespace oc {

enum class ItemKind { Weapon = 0, Ammo = 1, Throwable = 2, Consumable = 3, Melee = 4 };

struct ItemInfo {
    int id = -1;
    std::string name;
    std::string icon;             // sprite name
    ItemKind kind = ItemKind::Ammo;
    std::string equipment;        // template address of the held object; empty: not held
    std::string equipPoint = "RightArm";  // equip point the held object hangs from
    int equipArea = -1;           // equip area it goes into; -1: none
    // Firearms only:
    int ammoItemId = -1;          // the item that reloads it
    int clipSize = 0;             // rounds per clip
    int ammoType = 0;             // calibre; 19 marks the sniper rifle
    int maxAmount = 9999;         // most the inventory holds

    static void DeclareFields(Fields<ItemInfo>& f) {
        f.Add("id", &ItemInfo::id);
        f.Add("name", &ItemInfo::name);
        f.Add("icon", &ItemInfo::icon);
        f.Add("kind", &ItemInfo::kind);
        f.Add("equipment", &ItemInfo::equipment);
        f.Add("equipPoint", &ItemInfo::equipPoint);
        f.Add("equipArea", &ItemInfo::equipArea);
        f.Add("ammoItemId", &ItemInfo::ammoItemId);
        f.Add("clipSize", &ItemInfo::clipSize);
        f.Add("ammoType", &ItemInfo::ammoType);
        f.Add("maxAmount", &ItemInfo::maxAmount);
    }
};

}  // namespace oc
