#include "game/core/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/io/JsonShape.h"
#include "game/core/SaveJsonReader.h"

using save_json::Json;

namespace {

// A save the game writes is a few kilobytes and four levels deep.
constexpr oc::JsonShapeLimits kSaveFileShape{};

// The shortest text that reads back as the same float, as a double: 37.3f is written
// "37.3", not "37.29999923706055".
// Infinity is held at the largest float of its sign: JSON has no infinity (it would be written
// as null and read back as 0).
double CleanDouble(float f) {
    constexpr float kMax = std::numeric_limits<float>::max();
    f = std::clamp(f, -kMax, kMax);
    const std::string text = fmt::format("{}", f);
    double d = f;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return std::clamp(d, -double{kMax}, double{kMax});
}

// A list member: missing keeps the target, null reads as empty, each element through its
// from_json (elements of the wrong kind are skipped).
template <class T, class ReadOne>
void ReadList(const Json& j, const char* record, const char* name, std::vector<T>& out, ReadOne readOne) {
    const Json* v = save_json::Member(j, name);
    if (!v) return;
    // Cleared before the kind is checked, so a member of the wrong kind leaves an empty list,
    // while a missing one has already returned.
    out.clear();
    if (v->is_null()) return;
    if (!v->is_array()) {
        save_json::Mistyped(record, name, "a list");
        return;
    }
    out.reserve(v->size());
    for (const Json& e : *v) {
        T item{};
        if (readOne(e, item)) out.push_back(std::move(item));
        else save_json::Mistyped(record, name, "a list of the right kind (an element was skipped)");
    }
}

// Appends a member whose key is known to be new: the ordered object's own insert looks every
// key up one by one, which makes a large map quadratic to write.
void AppendMember(Json& object, const std::string& key, Json value) {
    auto& members = object.get_ref<Json::object_t&>();
    static_cast<Json::object_t::Container&>(members).emplace_back(key, std::move(value));
}

bool ReadObject(const Json& e, auto& item) {
    // False makes ReadList skip the element; otherwise the type of item selects the from_json.
    if (!e.is_object()) return false;
    from_json(e, item);
    return true;
}

}  // namespace

// --- ItemData ---

void to_json(Json& j, const SaveData::ItemData& i) {
    j = Json::object();
    j["id"] = i.id;
    j["count"] = i.count;
}

void from_json(const Json& j, SaveData::ItemData& i) {
    save_json::ReadInt(j, "ItemData", "id", i.id);
    save_json::ReadInt(j, "ItemData", "count", i.count);
}

// --- AdjoinPair ---

void to_json(Json& j, const SaveData::AdjoinPair& p) {
    j = Json::object();
    j["point1"] = p.point1;
    j["point2"] = p.point2;
    j["value"] = p.value;
}

void from_json(const Json& j, SaveData::AdjoinPair& p) {
    save_json::ReadString(j, "AdjoinPair", "point1", p.point1);
    save_json::ReadString(j, "AdjoinPair", "point2", p.point2);
    save_json::ReadInt(j, "AdjoinPair", "value", p.value);
}

// --- SaveData ---

void to_json(Json& j, const SaveData& s) {
    j = Json::object();
    // A health that is no number is no death either: it must not read back as 0 (the penalty).
    j["health"] = CleanDouble(std::isnan(s.health) ? 100.0f : s.health);
    j["gem"] = s.gem;
    j["money"] = s.money;
    j["lastMap"] = s.lastMap;
    j["modelID"] = s.modelID ? Json(*s.modelID) : Json(nullptr);
    Json items = Json::array();
    if (s.itemList)
        for (const auto& i : *s.itemList) items.push_back(i);
    j["itemList"] = std::move(items);
    Json pairs = Json::array();
    for (const auto& p : s.adjoinPointCurrency) pairs.push_back(p);
    j["adjoinPointCurrency"] = std::move(pairs);
    Json gems = Json::object();
    for (const auto& [scene, list] : s.gemInMap) AppendMember(gems, scene, list);
    j["gemInMap"] = std::move(gems);
    j["modelStatus"] = Json::array();
    Json unlock = Json::object();
    for (const auto& [id, v] : s.unlockProgressDict) AppendMember(unlock, id, v);
    j["unlockProgressDict"] = std::move(unlock);
    Json skins = Json::object();
    for (const auto& [type, id] : s.currentWeaponSkin) {
        const auto name = WeaponSkinTypeName(type);
        if (!name.empty()) skins[std::string(name)] = id ? Json(*id) : Json(nullptr);
    }
    j["currentWeaponSkin"] = std::move(skins);
    Json quests = Json::array();
    for (const auto& q : s.currentDailyQuests) quests.push_back(q);
    j["currentDailyQuests"] = std::move(quests);
}

void from_json(const Json& j, SaveData& s) {
    using namespace save_json;
    constexpr const char* r = "SaveData";
    if (!j.is_object()) return;
    // Health 0 means saved at a death, which costs the death penalty at the next load; a health
    // that is no number (null, from an older writer's infinity) says no such thing.
    if (const Json* health = Member(j, "health"); health && !health->is_number()) {
        oc::Log::Warning("save file: SaveData.health is not a number; read as full health");
        s.health = 100;
    } else {
        ReadFloat(j, r, "health", s.health);
    }
    ReadInt(j, r, "gem", s.gem);
    ReadInt(j, r, "money", s.money);
    // A balance below zero (a hand-edited or damaged file) would block every purchase and
    // grow more negative with each death.
    if (s.money < 0 || s.gem < 0) {
        oc::Log::Warning("save file holds a negative balance (money {}, gems {}); read as 0", s.money, s.gem);
        s.money = std::max(s.money, 0);
        s.gem = std::max(s.gem, 0);
    }
    ReadString(j, r, "lastMap", s.lastMap);
    if (const Json* v = Member(j, "modelID")) {
        if (v->is_string()) s.modelID = v->get<std::string>();
        else if (v->is_null()) s.modelID.reset();
        else Mistyped(r, "modelID", "a string");
    }
    if (const Json* v = Member(j, "itemList")) {
        std::vector<ItemData> items;
        ReadList(j, r, "itemList", items, [](const Json& e, ItemData& i) { return ReadObject(e, i); });
        if (v->is_array() || v->is_null()) s.itemList = std::move(items);
    }
    ReadList(j, r, "adjoinPointCurrency", s.adjoinPointCurrency,
             [](const Json& e, AdjoinPair& p) { return ReadObject(e, p); });
    if (const Json* v = Member(j, "gemInMap")) {
        s.gemInMap.clear();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                auto& list = s.gemInMap[it.key()];
                if (it.value().is_null()) continue;
                if (!it.value().is_array()) {
                    Mistyped(r, "gemInMap", "a map of scene names to lists of integers");
                    continue;
                }
                for (const Json& e : it.value()) {
                    int index = 0;
                    if (ToInt(e, index)) list.push_back(index);
                    else Mistyped(r, "gemInMap", "a map of scene names to lists of integers");
                }
            }
        } else if (!v->is_null()) {
            Mistyped(r, "gemInMap", "a map");
        }
    }
    // "modelStatus" is not read: it is always written empty.
    s.modelStatus.clear();
    if (const Json* v = Member(j, "unlockProgressDict")) {
        s.unlockProgressDict.clear();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                int value = 0;
                if (ToInt(it.value(), value)) s.unlockProgressDict[it.key()] = value;
                else Mistyped(r, "unlockProgressDict", "a map of item IDs to integers");
            }
        } else if (!v->is_null()) {
            Mistyped(r, "unlockProgressDict", "a map");
        }
    }
    if (const Json* v = Member(j, "currentWeaponSkin")) {
        s.currentWeaponSkin.clear();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                const auto type = WeaponSkinTypeFromName(it.key());
                if (!type) {
                    oc::Log::Warning("save file: currentWeaponSkin names an unknown weapon type \"{}\"; ignored", it.key());
                    continue;
                }
                if (it.value().is_string()) s.currentWeaponSkin[*type] = it.value().get<std::string>();
                else if (it.value().is_null()) s.currentWeaponSkin[*type] = std::nullopt;
                else Mistyped(r, "currentWeaponSkin", "a map of weapon types to skin IDs or null");
            }
        } else if (!v->is_null()) {
            Mistyped(r, "currentWeaponSkin", "a map");
        }
    }
    ReadList(j, r, "currentDailyQuests", s.currentDailyQuests,
             [](const Json& e, DailyQuestInfo& q) { return ReadObject(e, q); });
}

std::string SaveDataToText(const SaveData& s) {
    Json j = s;
    // Indents by two spaces and writes non-ASCII text as it is. The replace handler puts U+FFFD
    // for invalid UTF-8, where the default handler would throw.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveData> SaveDataFromText(const std::string& text, std::string* error) {
    if (auto beyond = oc::CheckJsonShape(text, kSaveFileShape)) {
        if (error) *error = *beyond;
        return std::nullopt;
    }
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SaveData s;
    from_json(j, s);
    return s;
}
