#pragma once
// A catalogue entry that can be bought with gems: characters, weapon skins, shop articles.

#include <string>

#include "engine/assets/TypeRegistry.h"

struct ShopItem {
    std::string ID;       // unique per kind
    int cost = 0;         // price in gems
    std::string display;  // sprite name

    static void DeclareFields(oc::Fields<ShopItem>& f) {
        f.Add("ID", &ShopItem::ID);
        f.Add("cost", &ShopItem::cost);
        f.Add("display", &ShopItem::display);
    }
};
