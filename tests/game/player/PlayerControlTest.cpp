#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ParticleElement.h"
#include "game/core/SimpleParticleManager.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/player/ExtraPlayerTraversal.h"
#include "game/player/TargetDetector.h"
#include "platform/character/CharacterController.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/Inventory.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/WeaponHolster.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

namespace {

// The first city with its player, after the body was put on and the start items equipped.
struct PlayerTest : ::testing::Test {
    oc::test::TempDir dir;
    oc::Engine engine{oc::test::ContentConfig(dir / "data")};
    ExtraPlayerControl* player = nullptr;

    void SetUp() override {
        engine.scenes().LoadScene("City");
        // Two thirds of a second, in which the body is put on and the start items are equipped.
        Steps(20);
        // The stage knows the player by a more general type; the cast gives null for another kind
        // of player, and the assertion then ends the test.
        player = dynamic_cast<ExtraPlayerControl*>(ExtraStageManager::Instance()->player.get());
        ASSERT_NE(player, nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
    oc::Inventory& inventory() { return *player->itemManager; }
    // Adds a weapon into the weapon slots and equips it.
    int Equip(int id) {
        inventory().AddItem(id, 1, false, true);
        const auto& slots = inventory().area(0)->slots;
        const int slot = static_cast<int>(std::find(slots.begin(), slots.end(), id) - slots.begin());
        inventory().EquipSlot(0, slot);
        Steps(15);
        return slot;
    }
    const std::string& cameraState() { return engine.world().FindObjectOfType<oc::ThirdPersonCamera>()->currentState(); }
};

// AimInput is a toggle: the first call turns aim on and the second off. The pistol is left with
// aim off before the rifle is equipped.
TEST_F(PlayerTest, TheSniperRifleAimsWithTheScopeEveryOtherWeaponWithTheOrdinaryAim) {
    Equip(0);  // the pistol
    player->AimInput();
    EXPECT_TRUE(player->aimMode());
    EXPECT_EQ(cameraState(), "Aiming");
    player->AimInput();
    EXPECT_FALSE(player->aimMode());

    Equip(15);  // the sniper rifle, ammunition type 19
    // A precondition: the rifle has to carry the ammunition type that the player's code names for
    // snipers, or the camera check below would say little about the scope.
    ASSERT_EQ(player->controllerInput->shooter->currentWeapon()->ammoType, ExtraPlayerControl::kSniperAmmoType);
    player->AimInput();
    EXPECT_EQ(cameraState(), "SRAiming");
    EXPECT_FALSE(player->detector->object().activeSelf()) << "in aim mode the cross-hair picks targets";
}

// The attack key (and the HUD's attack button, bound to the same control) fires the drawn
// pistol at its own rate while held and stops at the release; at the wheel it fires nothing,
// and a key let go there does not go on firing once the player is out. Nothing used to
// reach the controller: the player's attack did nothing at all.
TEST_F(PlayerTest, TheAttackKeyFiresTheDrawnWeaponWhileHeld) {
    Equip(0);
    auto* input = engine.system<oc::InputSystem>();
    const oc::ShooterWeapon* pistol = player->controllerInput->shooter->currentWeapon();
    ASSERT_NE(pistol, nullptr);
    const int loaded = pistol->loadedAmmo;
    input->SetKey("x", true);
    Steps(1);
    input->SetKey("x", false);
    Steps(10);
    EXPECT_EQ(pistol->loadedAmmo, loaded - 1) << "a tap fires once";
    input->SetKey("x", true);
    Steps(30);  // one second at four shots a second
    EXPECT_NEAR(pistol->loadedAmmo, loaded - 5, 1);
    input->SetKey("x", false);
    const int afterRelease = pistol->loadedAmmo;
    Steps(30);
    EXPECT_EQ(pistol->loadedAmmo, afterRelease) << "no shot after the release";

    input->SetKey("x", true);
    Steps(1);
    player->SetEnabled(false);  // as at the wheel: the layer's input handlers do nothing
    input->SetKey("x", false);
    Steps(1);
    player->SetEnabled(true);
    const int seated = pistol->loadedAmmo;
    Steps(30);
    EXPECT_EQ(pistol->loadedAmmo, seated) << "a release while disabled still ends the attack";
}

TEST_F(PlayerTest, AWeaponSelectionRequestDuringAGuardOnlyCancelsAim) {
    int opened = 0;
    player->openWeaponSelection = [&] { ++opened; };
    Equip(0);
    struct Guard {
        const char* name;
        std::function<void(ExtraPlayerControl&, bool)> set;
    };
    // The setters take true for "guard on". The last one inverts it, since that flag grants
    // switching instead of blocking it.
    const Guard guards[] = {
        {"gliding", [](ExtraPlayerControl& p, bool on) { p.traversal->gliding = on; }},
        {"hook aimed", [](ExtraPlayerControl& p, bool on) { p.traversal->grapplePrep = on; }},
        {"animation lock", [](ExtraPlayerControl& p, bool on) { p.characterController->lockAnimMovement = on; }},
        {"switch blocked", [](ExtraPlayerControl& p, bool on) { p.canSwitchWeapon = !on; }},
    };
    for (const auto& g : guards) {
        // As aiming toggles, this works in every round just because the refused request before it
        // turned aim off again.
        player->AimInput();  // aim on (the hook guard is set after)
        g.set(*player, true);
        player->OpenWeaponSelection();
        EXPECT_EQ(opened, 0) << g.name;
        EXPECT_FALSE(player->aimMode()) << g.name;
        g.set(*player, false);
    }
    // With the guards lifted the callback does fire, which shows that the zeros above came from
    // the guards and not from an unconnected callback.
    player->OpenWeaponSelection();
    EXPECT_EQ(opened, 1);
}

TEST_F(PlayerTest, AnUnequipBlocksSwitchingForThreeGameSecondsOrUntilTheNextEquip) {
    Equip(0);
    // Slot 0 stands for empty hands; the pistol sits in slot 1.
    inventory().EquipSlot(0, 0);  // unequips the pistol
    Steps(2);
    EXPECT_FALSE(player->canSwitchWeapon);
    // 95 frames are about 3.17 seconds, a little over the three-second block so that rounding
    // cannot decide the result.
    Steps(30 * 3 + 5);
    EXPECT_TRUE(player->canSwitchWeapon);
}

TEST_F(PlayerTest, SwitchViableWeaponFromTheFirstWeaponSlotFallsBackToEmptyHands) {
    const int slot = Equip(0);
    // The expected fallback depends on starting from slot 1, so the test stops if the pistol
    // landed elsewhere.
    ASSERT_EQ(slot, 1);
    // The pistol is the only firearm, and slots before the equipped one are not revisited
    // from slot 1.
    player->SwitchViableWeapon();
    Steps(15);
    EXPECT_EQ(inventory().area(0)->equippedIndex, 0);
}

TEST_F(PlayerTest, TwoBodySwitchesKeepTheHeldWeaponAndLeaveOneBody) {
    Equip(0);
    oc::Object* held = nullptr;
    ASSERT_TRUE(player->currentModel);
    if (player->currentModel->rightArm->transform().childCount() > 0)
        held = &player->currentModel->rightArm->transform().GetChild(0)->object();
    ASSERT_NE(held, nullptr) << "the pistol hangs in the right hand";
    auto* anim = player->GetComponent<oc::Animator>();
    ASSERT_NE(anim, nullptr);
    anim->Play("Run", 0);
    Steps(1);
    const int running = anim->GetCurrentAnimatorStateInfo(0).fullPathHash;
    auto* resources = ExtraResourceManager::Instance();
    player->SwitchModel(*resources->FindCharacterModel("Char01"));
    player->SwitchModel(*resources->FindCharacterModel("Char02"));
    Steps(2);
    // Earlier bodies go at the frame's end: a respawn puts on a body every time, and kept
    // ones piled up for the whole session.
    const auto& bodies = player->ModelHold->transform().children();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(&bodies[0]->object(), &player->currentModel->object());
    EXPECT_TRUE(bodies[0]->object().activeSelf());
    EXPECT_EQ(player->currentModel->itemInfo.ID, "Char02");
    EXPECT_EQ(held->transform().parent(), &player->currentModel->rightArm->transform());
    EXPECT_TRUE(held->activeSelf());
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).fullPathHash, running) << "the playing state goes on";
    EXPECT_EQ(anim->avatar, player->currentModel->animator->avatar) << "the body's rig";
    EXPECT_FALSE(player->currentModel->animator->enabled()) << "the body's own animator is off";
}

TEST_F(PlayerTest, RespawnsPutOnTheBodyAgainWithoutPilingUpBodies) {
    // Every respawn puts the body on again; kept, switched-off bodies grew the live objects
    // for the whole session.
    Steps(1);
    const auto bodies = [&] { return engine.world().FindObjectsOfType<CharacterModelInfo>(true).size(); };
    player->SwitchToCurrentModel();
    Steps(2);
    const std::size_t before = bodies();
    for (int i = 0; i < 20; ++i) {
        player->SwitchToCurrentModel();
        Steps(2);
    }
    EXPECT_EQ(bodies(), before);
    EXPECT_EQ(player->ModelHold->transform().childCount(), 1u);
}

TEST_F(PlayerTest, ALethalHitOnAnImmortalPlayerCleansUpWithoutBlood) {
    Equip(0);
    player->AimInput();
    player->SetImmortal(true);
    oc::DamageRecord hit;
    // One point more than the current health, so the hit would kill if the player were not
    // immortal.
    hit.damageValue = static_cast<int>(player->CurrentHealth()) + 1;
    hit.hitPosition = player->transform().position() + oc::Vec3(0, 1, 0);
    player->characterController->TakeDamage(hit);
    EXPECT_FALSE(player->aimMode()) << "aim cancelled";
    EXPECT_FALSE(player->weaponVisual->firearmDrawn) << "weapons hidden";
    auto* fx = SimpleParticleManager::Instance();
    bool bled = false;
    // Effects in the world are told apart by name, compared with the object that the particle
    // manager uses for blood.
    for (auto* e : engine.world().FindObjectsOfType<ParticleElement>())
        bled = bled || e->object().name() == fx->bloodFX->object().name();
    EXPECT_FALSE(bled);

    // The counterpart with a small hit: it shows that the search does find blood when there is
    // some, so the earlier result was not empty by mistake.
    player->SetImmortal(false);
    hit.damageValue = 5;
    player->characterController->TakeDamage(hit);
    bled = false;
    for (auto* e : engine.world().FindObjectsOfType<ParticleElement>())
        bled = bled || e->object().name() == fx->bloodFX->object().name();
    EXPECT_TRUE(bled) << "a mortal player bleeds";
}

}  // namespace
