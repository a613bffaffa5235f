#include "game/core/ExtraDataManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ExpectedAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/WeaponSkinItem.h"
#include "game/core/PopupDialogCanvas.h"

OC_REGISTER_COMPONENT(ExtraDataManager)

namespace {
// Preference holding the short date of the current gem placements; LoadGame compares it with
// today, and RollGemPlacement fills it in when absent.
constexpr const char* kGemDateKey = "GemDate";
constexpr int kDeathPenaltyCap = 10000;
}  // namespace

void ExtraDataManager::OnCreate() {
    // Anything touched while the profile builds itself finds this instance, not a second copy.
    SetInstance(this);
    const auto& dataDir = engine().config().dataDir;
    saveDirectory = dataDir.empty() ? std::string{} : dataDir.string() + "/Save/";
    if (saveDirectory.empty())
        oc::Log::Info("the engine has no data directory: the profile is kept in memory and never saved");
    ExtraResourceManager::Instance();
    // A write that was cut short by a crash leaves its temporary file behind.
    if (!saveDirectory.empty()) oc::RemoveStaleTemporary(SaveFilePath());
    LoadGame(false);
    engine().world().DontDestroyOnLoad(&object());
    StartRoutine(Autosave());
}

// --- money, gems, model, skins ---

void ExtraDataManager::SetMoney(int value, CurrencyCause cause) {
    const int delta = value - _money;
    _money = value;
    MoneyChanged.Raise(value);
    if (delta != 0) BalanceChanged.Raise(Currency::Money, delta, value, cause);
}

void ExtraDataManager::SetGem(int value, CurrencyCause cause) {
    const int delta = value - _gem;
    _gem = value;
    GemChanged.Raise(value);
    if (delta != 0) BalanceChanged.Raise(Currency::Gem, delta, value, cause);
}

void ExtraDataManager::AddMoney(int delta, CurrencyCause cause) { SetMoney(oc::SaturatingAdd(Money(), delta), cause); }

void ExtraDataManager::AddGem(int delta, CurrencyCause cause) { SetGem(oc::SaturatingAdd(Gem(), delta), cause); }

void ExtraDataManager::SetCurrentModelID(std::string_view id) {
    auto* registry = ExtraResourceManager::Instance();
    if (!registry || !registry->FindCharacterModel(id)) return;
    _currentModelID = id;
}

CharacterModelInfo* ExtraDataManager::CurrentModel() const {
    auto* registry = ExtraResourceManager::Instance();
    return registry ? registry->FindCharacterModel(_currentModelID) : nullptr;
}

void ExtraDataManager::SetWeaponSkin(WeaponSkinType type, std::string_view id) {
    auto& entry = currentWeaponSkin[type];
    auto* registry = ExtraResourceManager::Instance();
    if (WeaponSkinItem* skin = registry ? registry->FindWeaponSkin(type, id) : nullptr) entry = skin->itemInfo.ID;
}

WeaponSkinItem* ExtraDataManager::GetWeaponSkin(WeaponSkinType type) {
    auto& entry = currentWeaponSkin[type];
    auto* registry = ExtraResourceManager::Instance();
    if (!registry) return nullptr;
    if (entry)
        if (WeaponSkinItem* skin = registry->FindWeaponSkin(type, *entry)) {
            entry = skin->itemInfo.ID;  // a former ID is saved under the skin's name of today
            return skin;
        }
    // Nothing chosen, or a chosen skin the catalogue no longer has: the smallest ID.
    auto t = registry->weaponSkins.find(type);
    if (t == registry->weaponSkins.end() || t->second.empty()) return nullptr;
    entry = t->second.begin()->first;
    return t->second.begin()->second;
}

// --- unlock progress, travel points, gems ---

int ExtraDataManager::GetUnlockStatus(const std::string& id) { return unlockProgressDict.try_emplace(id, 0).first->second; }

void ExtraDataManager::SetUnlockStatus(const std::string& id, int value) { unlockProgressDict[id] = value; }

// Ordered: the gate from A to B and the one from B to A are paid separately. A save written
// when pairs were unordered holds one entry per gate pair, read as the direction it names.
int ExtraDataManager::GetAdjoinPointCurrency(const MapPair& mapName) {
    return adjoinPointCurrency.try_emplace(mapName, 0).first->second;
}

void ExtraDataManager::SetAdjoinPointCurrency(const MapPair& mapName, int amount) { adjoinPointCurrency[mapName] = amount; }

const std::string& ExtraDataManager::ActiveSceneName() const { return engine().scenes().activeSceneName(); }

const std::vector<int>* ExtraDataManager::GetGemData() const {
    auto it = gemInMap.find(ActiveSceneName());
    // Null means that no list exists for the scene, while an empty list means that one was rolled
    // and nothing is left. The difference keeps the stage from rolling again once the last gem is
    // taken.
    return it == gemInMap.end() ? nullptr : &it->second;
}

void ExtraDataManager::UpdateGemData(std::vector<int> activeList) { gemInMap[ActiveSceneName()] = std::move(activeList); }

void ExtraDataManager::RemoveGem(int index) {
    auto& list = gemInMap[ActiveSceneName()];
    if (auto it = std::find(list.begin(), list.end(), index); it != list.end()) list.erase(it);
}

// With gemCount 5 and maxGem 3, the list 0 to 4 loses two random entries and might end as 0, 2, 4;
// erasing keeps the order ascending. A maxGem of zero or less empties the list, and a gemCount of
// zero or less gives an empty one from the start.
const std::vector<int>& ExtraDataManager::RollGemPlacement(int gemCount, int maxGem) {
    std::vector<int> list;
    list.reserve(gemCount > 0 ? static_cast<std::size_t>(gemCount) : 0);
    for (int i = 0; i < gemCount; ++i) list.push_back(i);
    const std::size_t keep = maxGem > 0 ? static_cast<std::size_t>(maxGem) : 0;
    while (list.size() > keep) list.erase(list.begin() + engine().random().Range(0, static_cast<int>(list.size())));
    // A first roll without a save file (a fresh install) dates the placement too; otherwise
    // the next load would find no "GemDate" and roll a second set on the same day.
    if (!engine().prefs().HasKey(kGemDateKey))
        engine().prefs().SetString(kGemDateKey, engine().time().wallClock().Today().ShortDateText());
    UpdateGemData(std::move(list));
    // Not null here, since the line above stored the active scene's entry. The reference points
    // into gemInMap, so it ends when LoadGame clears or replaces that map.
    return *GetGemData();
}

void ExtraDataManager::UpdatePrefValue(const std::string& name, int value) {
    engine().prefs().SetInt(name, value);
    NewPrefValue.Raise(name, value);
}

// --- the save file ---

std::filesystem::path ExtraDataManager::SaveFilePath() const {
    return saveDirectory.empty() ? std::filesystem::path{} : std::filesystem::path(saveDirectory) / "save";
}

bool ExtraDataManager::DataExist() const {
    const auto path = SaveFilePath();
    return !path.empty() && oc::FileExists(path);
}

bool ExtraDataManager::SaveGame() {
    oc::ExpectedAllocations writing;
    float health = 100;
    std::optional<std::vector<ItemData>> items = defaultInventory;
    IStagePlayer* player = ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance()->player.get() : nullptr;
    if (ExtraStageManager::HaveInstance()) lastMap = ActiveSceneName();
    if (player) {
        // Inside a stage: what the player has now.
        health = player->CurrentHealth();
        // Revived without a video: the penalty is charged, the heal comes at the set-up's end.
        if (pendingSetup_ && health <= 0) health = pendingSetup_->health;
        items.emplace();
        player->GetInventoryItems(*items);
    } else if (lastSave) {
        // In the menu (or before the player registered): what the last stage save said.
        health = lastSave->health;
        items = lastSave->itemList;
        if (!ExtraStageManager::HaveInstance()) lastMap = lastSave->lastMap;
    }

    auto record = std::make_shared<SaveData>();
    record->health = health;
    record->money = Money();
    record->gem = Gem();
    record->lastMap = lastMap;
    record->itemList = std::move(items);
    record->gemInMap = gemInMap;
    record->modelID = CurrentModelID();
    record->unlockProgressDict = unlockProgressDict;
    record->currentWeaponSkin = currentWeaponSkin;
    record->currentDailyQuests = currentDailyQuests;
    lastSave = record;
    record->adjoinPointCurrency.reserve(adjoinPointCurrency.size());
    for (const auto& [pair, value] : adjoinPointCurrency) record->adjoinPointCurrency.emplace_back(pair.first, pair.second, value);

    const auto path = SaveFilePath();
    if (path.empty()) return false;
    std::string error;
    const bool ok = oc::WriteFileAtomically(path, SaveDataToText(*record), &error);
    ReportSaveResult(ok, error);
    if (ok) ++savesWritten;
    return ok;
}

// Said once when saves start failing and once when they work again, not at every retry.
void ExtraDataManager::ReportSaveResult(bool ok, const std::string& error) {
    if (ok) {
        if (saveProblem.empty()) return;
        saveProblem.clear();
        oc::Log::Info("profile saved again after failed saves");
        SaveProblemChanged.Raise(saveProblem);
        return;
    }
    if (!saveProblem.empty()) {
        saveProblem = error;
        return;
    }
    saveProblem = error;
    oc::Log::Warning("profile not saved: {}; the previous save file is kept, the progress is kept in memory and "
                     "saving is retried every {} s",
                     error, autosaveRetrySeconds);
    const std::string text = "Your progress cannot be saved right now. It is kept and saving is retried.";
    SaveProblemChanged.Raise(text);
    if (auto* dialog = Marlin::PopupDialogCanvas::Instance()) dialog->Show(text);
    StartRoutine(RetrySaves());
}

oc::Routine ExtraDataManager::RetrySaves() {
    // Wherever the player is, until a save succeeds.
    while (!saveProblem.empty()) {
        co_await oc::WaitRealSeconds(autosaveRetrySeconds);
        if (!saveProblem.empty()) SaveGame();
    }
}

void ExtraDataManager::LoadGame(bool constructPlayerData) {
    const auto path = SaveFilePath();
    std::optional<SaveData> parsed;
    if (!saveProblem.empty() && lastSave) {
        // The file is behind: reading it would undo the progress made since it was written.
        oc::Log::Info("the save file is behind the profile (saving failed); the profile is kept from memory");
        parsed = *lastSave;
    } else if (path.empty() || !oc::FileExists(path)) {
        oc::Log::Info("No save data");
        return;
    }
    std::string error;
    if (!parsed)
        if (auto text = oc::ReadWholeFile(path, &error)) parsed = SaveDataFromText(*text, &error);
    if (!parsed) {
        const auto aside = oc::KeepAside(path);
        oc::Log::Warning("save file {} cannot be read ({}); kept aside as {} and the profile keeps its current values",
                         path.string(), error, aside.empty() ? std::string("(rename failed)") : aside.string());
        return;
    }
    auto record = std::make_shared<SaveData>(std::move(*parsed));
    SetMoney(record->money, CurrencyCause::Load);
    SetGem(record->gem, CurrencyCause::Load);
    lastMap = record->lastMap;
    if (record->modelID) SetCurrentModelID(*record->modelID);
    currentWeaponSkin = record->currentWeaponSkin;
    unlockProgressDict = record->unlockProgressDict;
    currentDailyQuests = record->currentDailyQuests;

    // Gem placements hold for the day they were rolled; a date that does not parse is expired.
    auto& prefs = engine().prefs();
    const oc::CivilDate today = engine().time().wallClock().Today();
    bool sameDay = false;
    if (prefs.HasKey(kGemDateKey))
        if (auto rolled = oc::CivilDate::ParseShortDate(prefs.GetString(kGemDateKey)))
            sameDay = today.DayNumber() - rolled->DayNumber() < 1;
    if (sameDay) {
        gemInMap = record->gemInMap;
    } else {
        prefs.SetString(kGemDateKey, today.ShortDateText());
        gemInMap.clear();
    }

    adjoinPointCurrency.clear();
    for (const auto& p : record->adjoinPointCurrency) adjoinPointCurrency[MapPair{p.point1, p.point2}] = p.value;

    // Saved at the moment of death: half the money (at most 10000) is lost, the items too.
    if (record->health <= 0) {
        record->health = 100;
        record->itemList.emplace();
        const int penalty = std::clamp(Money() / 2, 0, kDeathPenaltyCap);
        AddMoney(-penalty, CurrencyCause::DeathPenalty);
    }

    if (constructPlayerData) {
        pendingSetup_ = record;
        StartRoutine(PlayerSetup(record));
    }
    lastSave = record;
}

// --- routines ---

oc::Routine ExtraDataManager::PlayerSetup(std::shared_ptr<SaveData> record) {
    co_await oc::EndOfFrame();
    oc::Ref<IStagePlayer> player;
    if (ExtraStageManager::HaveInstance()) player = ExtraStageManager::Instance()->player;
    if (IStagePlayer* p = player.get()) p->ClearInventory();
    co_await oc::EndOfFrame();
    record->itemList = defaultInventory;
    if (IStagePlayer* p = player.get()) {
        for (const ItemData& item : defaultInventory) p->AddInventoryItem(item.id, item.count);
        p->AddHealth(p->MaxHealth());
    }
    if (pendingSetup_ == record) pendingSetup_.reset();
}

oc::Routine ExtraDataManager::Autosave() {
    // The first save is held back by a full interval after creation. From then on a running stage
    // is saved every autosaveSeconds, and outside one the loop looks again every
    // autosaveRetrySeconds, so a stage entered later is saved at the first look that finds it.
    co_await oc::WaitRealSeconds(autosaveSeconds);
    for (;;) {
        if (ExtraStageManager::HaveInstance()) {
            // The result is ignored: SaveGame logs a failed write, and the next interval tries
            // again.
            SaveGame();
            co_await oc::WaitRealSeconds(autosaveSeconds);
        } else {
            co_await oc::WaitRealSeconds(autosaveRetrySeconds);
        }
    }
}
