#pragma once
// The player's profile and its save file: money and gems, the chosen character and weapon
// skins, unlock progress, gems paid into travel points, today's daily quests and gem
// placements, and two slots that hand values over to the next stage. Created on first use
// from "System/PfDataManager", it survives scene loads and lives as long as the engine.
//
// The save file is <data dir>/Save/save, one JSON object (see SaveData.h). It is read at
// creation and at every stage start, and written at fixed points of play and every
// `autosaveSeconds` of real time while a stage runs. Writes are atomic (temporary file,
// flush, rename), so a crash never leaves a torn save. A file that cannot be read or parsed
// is kept aside as "save.bad" and the profile keeps its current values.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Singletons.h"
#include "game/core/CurrencyCause.h"
#include "game/core/DailyQuestInfo.h"
#include "game/core/SaveData.h"
#include "game/core/WeaponSkinType.h"

class CharacterModelInfo;
class WeaponSkinItem;

class ExtraDataManager : public oc::Component, public oc::TemplateSingleton<ExtraDataManager> {
    OC_COMPONENT(ExtraDataManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfDataManager";
    static constexpr bool kSurvivesSceneLoads = true;

    using SimpleIntEvent = oc::Event<int>;
    using IntPrefEvent = oc::Event<const std::string&, int>;
    using MapPair = std::pair<std::string, std::string>;

    // Raised with the new amount each time money or gems are set.
    SimpleIntEvent MoneyChanged;
    SimpleIntEvent GemChanged;
    // Raised after each change of money or gems with (currency, delta, new balance, cause);
    // a set to the same value raises nothing. The session ledger listens here.
    oc::Event<Currency, int, int, CurrencyCause> BalanceChanged;
    // The scene that was active at the last save made inside a stage.
    std::string lastMap;
    int _money = 0;  // template value; through Money
    int _gem = 0;    // template value; through Gem
    // What one watched rewarded video is worth, in gems, towards an unlock price.
    static constexpr int videoGemValue = 25;
    std::string _currentModelID = "Char00";
    // Chosen skin per weapon type; nullopt: nothing chosen yet.
    std::map<WeaponSkinType, std::optional<std::string>> currentWeaponSkin;
    std::vector<DailyQuestInfo> currentDailyQuests;
    // The record last written or read (shared with a running player set-up).
    std::shared_ptr<SaveData> lastSave;
    // Saves written in this run (session reports).
    int savesWritten = 0;
    // Why the last save failed; empty while saves succeed. While it is set the profile in
    // memory is ahead of the file: stage starts keep it instead of reading the file, and a
    // save is retried every `autosaveRetrySeconds`, in a stage or not.
    std::string saveProblem;
    // Raised once when saves start failing (with the text shown to the player) and once with
    // an empty text when a save succeeds again.
    oc::Event<const std::string&> SaveProblemChanged;
    // Given to the player at every stage set-up (item database IDs).
    std::vector<ItemData> defaultInventory = {{0, 1}, {10, 1}, {14, 16}};
    // <data dir>/Save/; empty when the engine has no data directory (nothing is written).
    std::string saveDirectory;
    // Rewarded videos watched towards an item; 100 once bought with gems.
    std::map<std::string, int> unlockProgressDict;
    // Gems paid into the travel point from one map (first) to another (second).
    std::map<MapPair, int> adjoinPointCurrency;
    // Destination ID a travel point hands over just before a stage change; -1: none.
    int adjoinDestinationID = -1;
    // Arrest gauge handed over to the next stage; -1: nothing to hand over.
    float arrestGauge = -1;
    // Per scene, the indices of the gem collectibles still to be found today.
    std::map<std::string, std::vector<int>> gemInMap;
    // Raised after an integer preference was written through UpdatePrefValue.
    IntPrefEvent NewPrefValue;

    // Real seconds between autosaves inside a stage, and between looks outside one.
    double autosaveSeconds = 60;
    double autosaveRetrySeconds = 5;

    static void DeclareFields(oc::Fields<ExtraDataManager>& f) {
        f.Add("_money", &ExtraDataManager::_money);
        f.Add("_gem", &ExtraDataManager::_gem);
        f.Add("_currentModelID", &ExtraDataManager::_currentModelID);
        f.Add("defaultInventory", &ExtraDataManager::defaultInventory);
        f.Add("autosaveSeconds", &ExtraDataManager::autosaveSeconds);
        f.Add("autosaveRetrySeconds", &ExtraDataManager::autosaveRetrySeconds);
    }

    // Adds to the balance, saturating at the int range (a count at its top never wraps).
    void AddMoney(int delta, CurrencyCause cause);
    void AddGem(int delta, CurrencyCause cause);
    // Stored unchanged (no bounds), then MoneyChanged / GemChanged is raised with it, and
    // BalanceChanged with the cause. Game code always names the cause; the default is for
    // tests and tools that set a balance directly.
    int Money() const { return _money; }
    void SetMoney(int value, CurrencyCause cause = CurrencyCause::Unspecified);
    int Gem() const { return _gem; }
    void SetGem(int value, CurrencyCause cause = CurrencyCause::Unspecified);

    const std::string& CurrentModelID() const { return _currentModelID; }
    // Ignores an ID that the registry's character models do not hold.
    void SetCurrentModelID(std::string_view id);
    // The registry's model for the current ID, or null.
    CharacterModelInfo* CurrentModel() const;

    // Stores id for the type only if the registry holds a skin of that type with that ID
    // (the type gets an empty entry in any case).
    void SetWeaponSkin(WeaponSkinType type, std::string_view id);
    // The chosen skin of the type; when none is chosen (or the chosen one is no longer in
    // the registry), the registry's skin with the smallest ID becomes the choice. Null when
    // the registry has no skin of the type.
    WeaponSkinItem* GetWeaponSkin(WeaponSkinType type);

    // Progress towards an item (0 for an ID never touched, which is then added).
    int GetUnlockStatus(const std::string& id);
    void SetUnlockStatus(const std::string& id, int value);

    // Gems paid into the travel point from mapName.first to mapName.second (0 for a pair
    // never touched, which is then added). The pair is ordered.
    int GetAdjoinPointCurrency(const MapPair& mapName);
    void SetAdjoinPointCurrency(const MapPair& mapName, int amount);

    // Today's gem indices for the active scene, or null when the scene has none.
    const std::vector<int>* GetGemData() const;
    void UpdateGemData(std::vector<int> activeList);
    // Removes the first occurrence of index from the active scene's list.
    void RemoveGem(int index);
    // Today's new placement for the active scene's gemCount gem collectibles: the indices
    // 0 .. gemCount-1, thinned at uniformly random positions to at most maxGem, stored with
    // UpdateGemData and returned. The stage calls it when GetGemData gives null.
    const std::vector<int>& RollGemPlacement(int gemCount, int maxGem);

    // Writes the integer preference, then raises NewPrefValue(name, value).
    void UpdatePrefValue(const std::string& name, int value);

    // The save file's path, and whether it exists.
    std::filesystem::path SaveFilePath() const;
    bool DataExist() const;
    // Writes the profile (see the .cpp for what comes from where). False when the file could
    // not be written (logged; the previous file is untouched).
    bool SaveGame();
    // Reads the profile back; with constructPlayerData the stage's player is re-equipped with
    // the default inventory and healed over the next frames.
    void LoadGame(bool constructPlayerData);

    void OnCreate() override;

private:
    oc::Routine PlayerSetup(std::shared_ptr<SaveData> record);
    oc::Routine Autosave();
    oc::Routine RetrySaves();
    const std::string& ActiveSceneName() const;
    void ReportSaveResult(bool ok, const std::string& error);

    // The record a running player set-up is about to apply (null when none runs): until it
    // heals, a dead player's health is not what a save may write, or the next load would
    // charge the death penalty a second time.
    std::shared_ptr<SaveData> pendingSetup_;
};
