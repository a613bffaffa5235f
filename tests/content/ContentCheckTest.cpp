// The content check: every row of the rule table holds on the game's own content, and every row
// fails, naming the file and the field, on a copy of the content with one file broken.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentRules.h"
#include "content/ContentSet.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using oc::Json;
using oc::test::ContentFindings;
using oc::test::ContentRule;
using oc::test::ContentRules;
using oc::test::ContentSet;

namespace oc::test {
// Test names and failure messages show a row by its name.
void PrintTo(const ContentRule& rule, std::ostream* os) { *os << rule.name; }
}  // namespace oc::test

namespace {

// --- every row on the game's content ---

class ContentCheck : public ::testing::TestWithParam<ContentRule> {};

// Each row of the table becomes a test of its own, with a freshly loaded ContentSet, so one row's
// check can't disturb the next. The row holds when its check adds no finding.
TEST_P(ContentCheck, HoldsOnTheGameContent) {
    const ContentRule& rule = GetParam();
    // OVERCITY_CONTENT_PENDING=1 runs the rows that wait for other work too, to see where they stand.
    const char* pending = std::getenv("OVERCITY_CONTENT_PENDING");
    // A row with a non-empty pendingUntil is skipped unless the variable is exactly "1". The null
    // test has to come first: getenv returns null for an unset variable, and a std::string can't
    // be built from null.
    if (!rule.pendingUntil.empty() && !(pending && std::string(pending) == "1"))
        GTEST_SKIP() << "switched on once " << rule.pendingUntil << " is merged";
    ContentSet content;
    ContentFindings findings;
    rule.check(content, findings);
    // ADD_FAILURE doesn't stop the test, so one run lists each finding of the row instead of the
    // first alone.
    for (const auto& f : findings.all()) ADD_FAILURE() << f.text();
}

// GoogleTest takes only letters, digits and underscores in a parameter name and wants each one
// unique, which binds the names in the rule table too.
std::string RuleName(const ::testing::TestParamInfo<ContentRule>& info) { return info.param.name; }

// This runs during static initialisation. ContentRules() builds its table inside the function on
// first use, so the rows exist whichever source file is initialised first.
INSTANTIATE_TEST_SUITE_P(Rows, ContentCheck, ::testing::ValuesIn(ContentRules()), RuleName);

// --- every row on a broken copy ---

// The node of a template or scene named name: the root itself, a child at any depth, or a
// scene's root object.
Json* Node(Json& node, const std::string& name) {
    // The is_object() tests matter because value() throws on anything that isn't an object.
    if (node.is_object() && node.value("name", "") == name) return &node;
    // Depth first, children before objects, and the first match wins: where two nodes share a
    // name, the edit lands on the earlier one.
    for (const char* key : {"children", "objects"})
        if (node.is_object() && node.contains(key))
            for (auto& c : node[key])
                if (Json* found = Node(c, name)) return found;
    // A template file keeps its tree under "root". Null means the name wasn't found; the cases
    // below dereference the result unchecked, so a name they use must exist in the game's content.
    if (node.is_object() && node.contains("root")) return Node(node["root"], name);
    return nullptr;
}

// The first component of a type on a node.
Json* Component(Json& node, const std::string& type) {
    // The pointer returned leads into the document itself, so writing through it changes the copy.
    // It holds only until the components array is changed.
    if (!node.contains("components")) return nullptr;
    for (auto& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

void RemoveComponent(Json& node, const std::string& type) {
    auto& cs = node["components"];
    for (auto it = cs.begin(); it != cs.end(); ++it)
        if (it->value("type", "") == type) {
            // Erasing invalidates the iterator, so the loop has to end here; a second component of
            // the same type would stay.
            cs.erase(it);
            return;
        }
}

// One change to one JSON file; the function edits the parsed document in place.
struct Edit {
    std::string file;  // relative to the content folder
    std::function<void(Json&)> change;
};

// The cases fill these fields by position, so their order matters. The finding's file may differ
// from the edited one: the case that lowers the border in data/city/harbour.json expects its
// finding on scenes/Harbour.json.
struct BrokenCopy {
    std::string rule;
    std::string name;  // the test's name
    std::vector<Edit> edits;
    std::string file;   // the file the finding must name
    std::string field;  // a part of the field the finding must name
};

// A copy of the game's content folder with the edits applied.
fs::path BrokenContent(const oc::test::TempDir& dir, const std::vector<Edit>& edits) {
    const fs::path copy = dir / "content";
    // The recursive option brings the subfolders along; the edits then touch only the copy, never
    // the game's own folder.
    fs::copy(OVERCITY_CONTENT_DIR, copy, fs::copy_options::recursive);
    for (const auto& e : edits) {
        // The inner block closes the reader before the same file is opened for writing.
        Json j;
        {
            std::ifstream in(copy / e.file);
            // With the last argument false, a syntax error gives a discarded value instead of an
            // exception. The check after it is an EXPECT because ASSERT can't be used in a
            // function that returns a value.
            j = Json::parse(in, nullptr, false);
        }
        EXPECT_FALSE(j.is_discarded()) << e.file;
        e.change(j);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a ContentSet reads it.
        std::ofstream(copy / e.file) << j.dump(1);
    }
    return copy;
}

const std::vector<BrokenCopy>& BrokenCopies() {
    static const std::vector<BrokenCopy> cases = {
        {"registry_loads", "UnknownField",
         {{"templates/Character/Thug.json", [](Json& j) { (*Component(j["root"], "HealthComponent"))["healt"] = 1; }}},
         "templates/Character/Thug.json", "healt"},
        {"item_references_exist", "MissingItemIcon",
         {{"data/character/items.json", [](Json& j) { j["assets"][0]["items"][0]["icon"] = "icon_nowhere"; }}},
         "ItemDatabase", "items[0].icon"},
        {"item_references_exist", "MissingEquipment",
         {{"data/character/items.json", [](Json& j) { j["assets"][0]["items"][1]["equipment"] = "Character/Weapons/Nowhere"; }}},
         "ItemDatabase", "items[1].equipment"},
        {"pictures_exist", "CharacterWithoutPicture",
         {{"templates/Characters/PfChar00.json",
           [](Json& j) { (*Component(j["root"], "CharacterModelInfo"))["itemInfo"]["display"] = "Sprites/Nowhere"; }}},
         "templates/Characters/PfChar00.json", "CharacterModelInfo.itemInfo.display"},
        {"lock_on_point_layer", "LockOnPointWithoutLayer",
         {{"templates/Character/Thug.json", [](Json& j) { Node(j, "LockOnPoint")->erase("layer"); }}},
         "templates/Character/Thug.json", "LockOnPoint.layer"},
        {"items_exist", "AmmoPickUpGivesNothing",
         {{"templates/Collectibles/PfAmmoCollectible.json",
           [](Json& j) { (*Component(j["root"], "PickUpTrigger"))["itemId"] = -1; }}},
         "templates/Collectibles/PfAmmoCollectible.json", "PickUpTrigger.itemId"},
        {"items_exist", "ShopArticleOfNoItem",
         {{"templates/Prefab/UI/HUD.json",
           [](Json& j) {
               // A lambda can't call itself by name, hence the std::function. Returning true stops
               // the search, so only the first shop article found gets the unknown item.
               std::function<bool(Json&)> first = [&](Json& n) {
                   if (Json* c = Component(n, "ShopItemUI")) {
                       (*c)["itemID"] = 9999;
                       return true;
                   }
                   if (n.contains("children"))
                       for (auto& ch : n["children"])
                           if (first(ch)) return true;
                   return false;
               };
               first(j["root"]);
           }}},
         "templates/Prefab/UI/HUD.json", "ShopItemUI.itemID"},
        {"spawned_characters_recycled", "ThugWithoutRecycler",
         {{"templates/Character/Thug.json", [](Json& j) { RemoveComponent(j["root"], "DestroyGameObject"); }}},
         "templates/Character/Thug.json", "DestroyGameObject"},
        {"vehicle_ray_start", "CarWithoutRayStart",
         {{"templates/Vehicles/PfCar01.json", [](Json& j) { Component(j["root"], "AIVehicle")->erase("raycastPoint"); }}},
         "templates/Vehicles/PfCar01.json", "AIVehicle.raycastPoint"},
        {"vehicle_horn", "BikeWithoutHorn",
         {{"templates/Vehicles/PfBike01.json", [](Json& j) { Component(j["root"], "AIVehicle")->erase("horn"); }}},
         "templates/Vehicles/PfBike01.json", "AIVehicle.horn"},
        {"traffic_outlives_its_spawn", "CarRecycledWhereItIsPlaced",
         {{"templates/Vehicles/PfCar01.json", [](Json& j) { (*Component(j["root"], "DestroyGameObject"))["clearDistance"] = 150; }}},
         "templates/Vehicles/PfCar01.json", "DestroyGameObject.clearDistance"},
        {"parked_vehicles_off_lanes", "ParkedCarInTheLane",
         {{"scenes/City.json", [](Json& j) { (*Node(j, "ParkedCar01"))["position"] = {3.5, 0.05, 12}; }}},
         "scenes/City.json", "ParkedCar01.position"},
        {"map_border", "HarbourWithoutBorder",
         {{"data/city/harbour.json", [](Json& j) { j["assets"][0]["borderHeight"] = 0; }}},
         "scenes/Harbour.json", "objects"},
        {"daily_quests_reachable", "NoHeistLineAnywhere",
         {{"scenes/City.json",
           [](Json& j) {
               // The lines stay in place and only their category changes. Both scenes need the
               // edit, because the rule gathers the categories of all maps and one heist line left
               // anywhere would satisfy it.
               for (auto& line : (*Node(j, "Quests"))["children"])
                   if (Json* c = Component(line, "QuestLine")) (*c)["questType"] = 0;
           }},
          {"scenes/Harbour.json",
           [](Json& j) {
               for (auto& line : (*Node(j, "Quests"))["children"])
                   if (Json* c = Component(line, "QuestLine")) (*c)["questType"] = 0;
           }}},
         "templates/Prefab/UI/PfDailyQuests.json", "trackingStat"},
        {"quest_pools_full", "CityWithoutLines",
         {{"scenes/City.json", [](Json& j) { (*Node(j, "Quests"))["children"] = Json::array(); }}},
         "scenes/City.json", "QuestManager"},
    };
    return cases;
}

void PrintTo(const BrokenCopy& b, std::ostream* os) { *os << b.rule << "/" << b.name; }

class ContentCheckRow : public ::testing::TestWithParam<BrokenCopy> {};

// Passes when at least one finding names both the file and the field. Further findings are
// tolerated, since one broken value can upset several objects.
TEST_P(ContentCheckRow, FailsOnABrokenCopyNamingFileAndField) {
    const BrokenCopy& broken = GetParam();
    const ContentRule* rule = oc::test::FindContentRule(broken.rule);
    // Fatal, because a misspelt rule name gives null and the check is called through this pointer
    // below.
    ASSERT_NE(rule, nullptr) << broken.rule;
    // Declared before the content so that it is destroyed after it: the folder has to outlive the
    // set that reads from it.
    oc::test::TempDir dir;
    ContentSet content(BrokenContent(dir, broken.edits));
    ContentFindings findings;
    rule->check(content, findings);
    bool named = false;
    // Both are matched as substrings, and on the same finding: "ItemDatabase" matches the file
    // "data (ItemDatabase)", and "items[0].icon" matches a field that begins with the database's
    // name.
    for (const auto& f : findings.all())
        if (f.file.find(broken.file) != std::string::npos && f.field.find(broken.field) != std::string::npos) named = true;
    std::string all;
    for (const auto& f : findings.all()) all += "\n  " + f.text();
    EXPECT_TRUE(named) << "expected a finding on " << broken.file << " / " << broken.field << ", got:" << all;
}

// The rule alone wouldn't be unique: items_exist has two cases, which become
// items_exist_AmmoPickUpGivesNothing and items_exist_ShopArticleOfNoItem.
std::string CopyName(const ::testing::TestParamInfo<BrokenCopy>& info) { return info.param.rule + "_" + info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, ContentCheckRow, ::testing::ValuesIn(BrokenCopies()), CopyName);

// A row nobody has seen fail proves nothing.
TEST(ContentCheckTable, EveryRowHasABrokenCopy) {
    // A rule added to the table without a broken copy fails here, and so does a pending one, as
    // nothing is skipped in this test.
    for (const auto& rule : ContentRules()) {
        bool shown = false;
        for (const auto& b : BrokenCopies()) shown = shown || b.rule == rule.name;
        EXPECT_TRUE(shown) << rule.name << " has no case in BrokenCopies()";
    }
}

}  // namespace
