#pragma once
// The registry of character models, weapon skins and collectible templates, loaded once by
// asset label when it is created and alive for the whole run ("System/PfResourceManager").

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singletons.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraCollectible.h"
#include "game/core/WeaponSkinItem.h"
#include "game/core/WeaponSkinType.h"

namespace oc {
class Sprite;
}

class ExtraResourceManager : public oc::Component, public oc::TemplateSingleton<ExtraResourceManager> {
    OC_COMPONENT(ExtraResourceManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfResourceManager";
    static constexpr bool kSurvivesSceneLoads = true;

    // What one label loaded: its templates, its data assets (each kind loaded on first ask).
    struct LoadedResource {
        bool templatesLoaded = false;
        bool assetsLoaded = false;
        std::vector<oc::Object*> templates;
        std::vector<oc::DataAsset*> assets;
    };

    // Collectible templates by drop type, in address order.
    std::map<ExtraCollectible::DropType, std::vector<oc::Object*>> collectibleDict;
    // Character body templates' CharacterModelInfo by itemInfo.ID.
    std::map<std::string, CharacterModelInfo*> characterModels;
    // Skins per weapon type by itemInfo.ID (ascending ID order).
    std::map<WeaponSkinType, std::map<std::string, WeaponSkinItem*>> weaponSkins;
    // Skins per weapon type by the IDs they had before (WeaponSkinItem::formerIDs).
    std::map<WeaponSkinType, std::map<std::string, WeaponSkinItem*>> formerWeaponSkinIDs;
    std::map<std::string, LoadedResource, std::less<>> cache;

    // Every template labelled tag (template roots; copy them with Instantiate). Loaded once
    // per label and never released; a label nothing carries gives an empty list.
    const std::vector<oc::Object*>& LoadPrefabs(std::string_view tag);
    // Every data asset labelled tag, likewise.
    const std::vector<oc::DataAsset*>& LoadScriptable(std::string_view tag);

    // The model or skin of that ID (a skin also by a former ID), or null.
    CharacterModelInfo* FindCharacterModel(std::string_view id) const;
    WeaponSkinItem* FindWeaponSkin(WeaponSkinType type, std::string_view id) const;

    void OnCreate() override;

private:
    // Pictures the program draws: a sprite the content declares without a texture or shapes
    // is drawn here, a character's from its body, a skin's from its texture. A name nothing
    // declares is drawn too (logged), so no screen shows an empty box.
    void MakePortrait(CharacterModelInfo& model);
    void MakeSwatches(WeaponSkinItem& skin);
    // The sprite named name (fallback when empty) if it still needs drawing, else null.
    oc::Sprite* SpriteToDraw(std::string& name, const std::string& fallback);
};
