/*
 * Fills the registry once, at creation, and answers lookups by ID from then on. OnCreate asks the
 * two label loaders for templates and data assets, sorts the results into maps that hold plain
 * pointers, and has missing portraits and swatches drawn as each model or skin is entered. The
 * loaders share one cache keyed by label, so a repeated request returns the stored list. The
 * lookups only read the maps, so they find nothing until OnCreate has filled them.
 */
#include "game/core/ExtraResourceManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/CharacterPortrait.h"
#include "game/core/WeaponSkinSwatch.h"

OC_REGISTER_COMPONENT(ExtraResourceManager)

void ExtraResourceManager::OnCreate() {
    SetInstance(this);
    engine().world().DontDestroyOnLoad(&object());

    for (oc::Object* t : LoadPrefabs("Collectible")) {
        auto* c = t->GetComponent<ExtraCollectible>();
        if (!c) {
            oc::Log::Error("collectible template '{}' has no ExtraCollectible; not registered", t->name());
            continue;
        }
        collectibleDict[c->type].push_back(t);
    }
    for (oc::Object* t : LoadPrefabs("CharacterModel")) {
        auto* m = t->GetComponent<CharacterModelInfo>();
        if (!m) {
            oc::Log::Error("character template '{}' has no CharacterModelInfo; not registered", t->name());
            continue;
        }
        // emplace leaves an existing entry alone, so on a duplicate ID the earlier template stays
        // and the later one gets no portrait.
        if (!characterModels.emplace(m->itemInfo.ID, m).second) {
            oc::Log::Error("character ID \"{}\" is used twice (template '{}'); the first one is kept", m->itemInfo.ID,
                           t->name());
            continue;
        }
        MakePortrait(*m);
    }
    for (oc::DataAsset* a : LoadScriptable("WeaponSkin")) {
        auto* skin = dynamic_cast<WeaponSkinItem*>(a);
        if (!skin) continue;
        if (!weaponSkins[skin->type].emplace(skin->itemInfo.ID, skin).second)
            oc::Log::Error("weapon skin ID \"{}\" is used twice for {} (asset '{}'); the first one is kept",
                           skin->itemInfo.ID, WeaponSkinTypeName(skin->type), skin->name);
        // Former IDs go in a table of their own, so a save naming an old ID still finds its skin.
        // If two skins claim the same former ID, the first one entered keeps it.
        for (const std::string& former : skin->formerIDs)
            formerWeaponSkinIDs[skin->type].emplace(former, skin);
        MakeSwatches(*skin);
    }
}

oc::Sprite* ExtraResourceManager::SpriteToDraw(std::string& name, const std::string& fallback) {
    oc::Assets& assets = engine().assets();
    // name refers to the item's own field, so the fallback is written back: a model "Char00" with
    // an empty display ends up with "Portrait/Char00", the name its sprite is found under.
    if (name.empty()) name = fallback;
    if (auto* declared = assets.Find<oc::Sprite>(name)) {
        // Drawn once: the next registry (the menu loaded again) finds it done.
        return declared->texture || !declared->shapes.empty() ? nullptr : declared;
    }
    oc::Log::Warning("the picture \"{}\" is declared nowhere in content; it is drawn anyway", name);
    auto made = std::make_unique<oc::Sprite>();
    made->name = name;
    // The asset store takes ownership; callers only borrow the pointer to draw into it.
    return static_cast<oc::Sprite*>(assets.AddAsset(std::move(made)));
}

void ExtraResourceManager::MakePortrait(CharacterModelInfo& model) {
    if (oc::Sprite* s = SpriteToDraw(model.itemInfo.display, "Portrait/" + model.itemInfo.ID))
        CharacterPortrait::Draw(model.object(), *s);
}

void ExtraResourceManager::MakeSwatches(WeaponSkinItem& skin) {
    const oc::Texture* texture = engine().assets().Find<oc::Texture>(skin.texture);
    // When both names are empty they become the same "Swatch/" name, and the second pass skips the
    // sprite if the first left it with a texture or shapes.
    for (std::string* name : {&skin.itemInfo.display, &skin.UIDisplay})
        if (oc::Sprite* s = SpriteToDraw(*name, "Swatch/" + skin.itemInfo.ID)) WeaponSkinSwatch::Draw(texture, *s);
}

const std::vector<oc::Object*>& ExtraResourceManager::LoadPrefabs(std::string_view tag) {
    auto it = cache.find(tag);
    if (it == cache.end()) it = cache.emplace(std::string(tag), LoadedResource{}).first;
    LoadedResource& r = it->second;
    if (!r.templatesLoaded) {
        // A flag rather than an emptiness test, so a label that nothing carries is not searched
        // for again.
        r.templatesLoaded = true;
        r.templates = engine().assets().LoadTemplatesWithLabel(tag);
    }
    // Map entries do not move when other labels are added, so the returned reference stays valid.
    return r.templates;
}

const std::vector<oc::DataAsset*>& ExtraResourceManager::LoadScriptable(std::string_view tag) {
    auto it = cache.find(tag);
    if (it == cache.end()) it = cache.emplace(std::string(tag), LoadedResource{}).first;
    LoadedResource& r = it->second;
    if (!r.assetsLoaded) {
        r.assetsLoaded = true;
        r.assets = engine().assets().LoadAssetsWithLabel(tag);
    }
    return r.assets;
}

CharacterModelInfo* ExtraResourceManager::FindCharacterModel(std::string_view id) const {
    auto it = characterModels.find(std::string(id));
    return it == characterModels.end() ? nullptr : it->second;
}

WeaponSkinItem* ExtraResourceManager::FindWeaponSkin(WeaponSkinType type, std::string_view id) const {
    // Current IDs are searched first: an ID that is one skin's present name and another's former
    // name gives the present holder.
    for (const auto* table : {&weaponSkins, &formerWeaponSkinIDs}) {
        auto t = table->find(type);
        if (t == table->end()) continue;
        auto it = t->second.find(std::string(id));
        if (it != t->second.end()) return it->second;
    }
    return nullptr;
}
