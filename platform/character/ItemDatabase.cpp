/*
 * Looks items up by ID and finds the default catalogue among the assets by its fixed name.
 */
#include "platform/character/ItemDatabase.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

namespace oc {

OC_REGISTER_ASSET(ItemDatabase)

const ItemInfo* ItemDatabase::Find(int id) const {
    // When two entries share an ID, the first one wins.
    for (const auto& i : items)
        if (i.id == id) return &i;
    return nullptr;
}

const ItemDatabase* ItemDatabase::Default(Engine& engine) {
    auto* db = engine.assets().Find<ItemDatabase>(kDefaultName);
    if (!db) Log::Warning("no item database \"{}\" in the content; items cannot be added", kDefaultName);
    return db;
}

}  // namespace oc
