#pragma once
// A weapon skin of the catalogue (data asset, label "WeaponSkin").

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/core/ShopItem.h"
#include "game/core/WeaponSkinType.h"

class WeaponSkinItem : public oc::DataAsset {
    OC_ASSET(WeaponSkinItem)
public:
    WeaponSkinType type = WeaponSkinType::Pistol;
    ShopItem itemInfo;
    std::string UIDisplay;  // sprite for menus
    std::string texture;    // texture applied to the weapon's material
    // IDs this skin had before (saves written then still name them). A type's free skin is
    // named after the type, so it sorts before its priced skins and is a new profile's choice.
    std::vector<std::string> formerIDs;

    static void DeclareFields(oc::Fields<WeaponSkinItem>& f) {
        f.Add("weaponType", &WeaponSkinItem::type);  // "type" names the asset class in content
        f.Add("itemInfo", &WeaponSkinItem::itemInfo);
        f.Add("UIDisplay", &WeaponSkinItem::UIDisplay);
        f.Add("texture", &WeaponSkinItem::texture);
        f.Add("formerIDs", &WeaponSkinItem::formerIDs);
    }
};
