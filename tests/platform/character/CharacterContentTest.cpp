/*
 * Loads the real game content and checks that it fits together: character templates load, item
 * records point at things that exist, and behaviours and camera states are complete. The last test
 * goes further and plays a short scene with a player and an enemy made from those templates.
 * Problems that loading collects in the asset store's error list are turned into test failures at
 * the end, so one run reports all of them.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "platform/character/AIBehaviour.h"
#include "platform/character/AIController.h"
#include "platform/character/CameraStateSet.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/character/StateMachineController.h"
#include "platform/character/ThrowManager.h"

namespace oc::test {
namespace {

struct CharacterContent : ::testing::Test {
    // Built afresh for each test, so objects and collected errors do not carry over from one test
    // to another.
    Engine engine{EngineConfig{1, {}, OVERCITY_CONTENT_DIR}};
};

TEST_F(CharacterContent, EveryCharacterTemplateLoadsWithoutErrors) {
    int loaded = 0;
    for (const auto& a : engine.assets().TemplateAddresses()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (a.rfind("Character/", 0) != 0) continue;
        EXPECT_NE(engine.assets().LoadTemplate(a), nullptr) << a;
        ++loaded;
    }
    // Without a lower limit the test would pass on an empty address list, for example with a wrong
    // content directory.
    EXPECT_GE(loaded, 10);
    for (const auto& e : engine.assets().errors()) ADD_FAILURE() << e;
}

TEST_F(CharacterContent, ItemDatabaseIsConsistent) {
    const ItemDatabase* db = ItemDatabase::Default(engine);
    ASSERT_NE(db, nullptr);
    for (int id : {0, 10, 14, 15}) EXPECT_NE(db->Find(id), nullptr) << "default inventory and aim items: " << id;
    EXPECT_EQ(db->Find(15)->ammoType, 19);  // the sniper rifle
    for (const auto& i : db->items) {
        // Compares addresses, so the loop variable must stay a reference. If two records share an
        // ID, Find can return only one of them, and the check fails for the other.
        EXPECT_EQ(db->Find(i.id), &i) << "duplicate ID " << i.id;
        if (!i.equipment.empty()) {
            Object* t = engine.assets().LoadTemplate(i.equipment);
            ASSERT_NE(t, nullptr) << i.name;
            // Equipment without a ShooterWeapon needs no ammunition. For a gun, the ammo ID must
            // lead to an existing record that is itself of the ammo kind.
            if (t->GetComponent<ShooterWeapon>()) {
                EXPECT_GT(i.clipSize, 0) << i.name;
                const ItemInfo* ammo = db->Find(i.ammoItemId);
                ASSERT_NE(ammo, nullptr) << i.name;
                EXPECT_EQ(ammo->kind, ItemKind::Ammo) << i.name;
            }
        }
    }
}

TEST_F(CharacterContent, BehavioursAndCameraStatesAreComplete) {
    auto behaviours = engine.assets().AssetsOfType<AIBehaviour>();
    EXPECT_GE(behaviours.size(), 5u);
    // Validate() returns a list of problems; each is reported with the behaviour's name, and the
    // loop carries on to the rest.
    for (auto* b : behaviours)
        for (const auto& p : b->Validate()) ADD_FAILURE() << b->name << ": " << p;
    auto* cams = engine.assets().Find<CameraStateSet>(CameraStateSet::kDefaultName);
    ASSERT_NE(cams, nullptr);
    for (const char* s : {"Default", "Aiming", "SRAiming"}) EXPECT_NE(cams->Find(s), nullptr) << s;
}

TEST_F(CharacterContent, PlayerAndEnemiesPlayOnAGround) {
    Object* ground = engine.world().CreateObject("Ground");
    ground->SetLayer(engine.layers().NameToLayer("Ground"));
    ground->transform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, the slab has its top at height 0, just under the
    // characters' starting height of 0.05.
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    Object* player = engine.assets().Instantiate("Character/PlayerBase");
    Object* cam = engine.assets().Instantiate("Character/PlayerCamera");
    ASSERT_TRUE(player && cam);
    player->transform().SetPosition({0, 0.05f, 0});
    Object* thug = engine.assets().Instantiate("Character/Thug");
    thug->transform().SetPosition({0, 0.05f, 8});
    // One second for the characters to land and the start items to be handed out, before the
    // inventory is read.
    for (int i = 0; i < 50; ++i) engine.Step(0.02);

    auto* inv = player->GetComponent<Inventory>();
    EXPECT_EQ(inv->GetAmount(10), 36);  // start items
    // Equipping is given 25 steps, half a second, before the weapon is looked for.
    inv->EquipSlot(0, 1);
    for (int i = 0; i < 25; ++i) engine.Step(0.02);
    auto* shooter = player->GetComponent<ShooterComponent>();
    ASSERT_NE(shooter->currentWeapon(), nullptr);
    EXPECT_EQ(shooter->currentWeapon()->clipSize, 12);
    EXPECT_EQ(player->GetComponent<ThrowManager>()->currentAmount(), 3);
    EXPECT_TRUE(player->GetComponent<CharacterController>()->isGrounded);
    // The thug spots the player and comes to fight.
    for (int i = 0; i < 200; ++i) engine.Step(0.02);
    EXPECT_EQ(thug->GetComponent<StateMachineController>()->currentState(), "Punch");
    EXPECT_LT(player->GetComponent<CharacterController>()->currentHealth(), 300);
    for (const auto& e : engine.assets().errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace oc::test
