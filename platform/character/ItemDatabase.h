#pragma once
// ItemDatabase: the catalogue of every item a character can carry, by ID (content:
// content/data/character/items.json, asset "ItemDatabase").

#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "platform/character/ItemInfo.h"

namespace oc {

class Engine;

class ItemDatabase : public DataAsset {
    OC_ASSET(ItemDatabase)
public:
    static constexpr const char* kDefaultName = "ItemDatabase";
    std::vector<ItemInfo> items;

    // Null for an unknown ID.
    const ItemInfo* Find(int id) const;
    // The engine's default database, or null (logged) when the content lacks it.
    static const ItemDatabase* Default(Engine& engine);

    static void DeclareFields(Fields<ItemDatabase>& f) { f.Add("items", &ItemDatabase::items); }
};

}  // namespace oc
