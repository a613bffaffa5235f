/*
 * Builds a fresh engine for each test, names its layers, fills an item database and registers
 * weapon templates, then offers helpers that put colliders, bodies and characters into that world.
 * Layer names come first because the builders look layers up by name. Box, Player and AI end by
 * syncing transforms into physics; Body leaves that to its caller. The helpers advance time only
 * through Steps and Seconds, so a test decides when anything moves.
 */
#pragma once
// A small world for character tests: an engine, a ground slab on the "Ground" layer, an item
// database, and builders for a player and for AI characters.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/AIController.h"
#include "platform/character/CharacterController.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/ShooterComponent.h"
#include "platform/character/ShooterWeapon.h"

namespace oc::test {

struct CharacterFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    // Members initialise in declaration order, so engine must stay above this reference to its
    // physics system.
    Physics& physics = *engine.system<Physics>();
    ItemDatabase* items = nullptr;

    CharacterFixture() {
        const char* names[] = {"Ground", "Player", "Vehicle", "Pedestrian", "Enemy", "Building", "Trigger"};
        // Names take layers 8 to 14 in array order, so Ground is 8, Player 9 and Enemy 12. The
        // bound must match the array's length.
        for (int i = 0; i < 7; ++i) engine.layers().SetLayerName(8 + i, names[i]);
        auto db = std::make_unique<ItemDatabase>();
        db->name = ItemDatabase::kDefaultName;
        ItemInfo pistol;
        pistol.id = 0;
        pistol.name = "Pistol";
        pistol.kind = ItemKind::Weapon;
        pistol.equipment = "Test/Pistol";
        pistol.equipArea = 0;
        pistol.ammoItemId = 10;
        pistol.clipSize = 12;
        pistol.ammoType = 10;
        // Copied from the pistol, so the rifle keeps its kind, equip area and equipment path; only
        // id, name, ammo and clip size differ.
        ItemInfo rifle = pistol;
        rifle.id = 1;
        rifle.name = "Rifle";
        rifle.ammoItemId = 11;
        rifle.clipSize = 30;
        rifle.ammoType = 11;
        ItemInfo ammo;
        ammo.id = 10;
        ammo.name = "Pistol Ammo";
        ItemInfo ammo2 = ammo;
        ammo2.id = 11;
        db->items = {pistol, rifle, ammo, ammo2};
        // The asset store takes ownership; items is a plain pointer into it for tests to use.
        items = static_cast<ItemDatabase*>(engine.assets().AddAsset(std::move(db)));

        Object* gun = engine.world().CreatePrototype("Pistol");
        auto* w = gun->AddComponent<ShooterWeapon>();
        w->fireRate = 5;
        w->reloadTime = 1;
        w->minDamage = w->maxDamage = 10;
        engine.assets().AddTemplate("Test/Pistol", gun);
        engine.assets().AddTemplate("Test/Rifle", gun);
    }

    Object* Box(const std::string& name, Vec3 pos, Vec3 size, const char* layer = "Ground") {
        Object* o = engine.world().CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(engine.layers().NameToLayer(layer));
        o->AddComponent<BoxCollider>()->size = size;
        // Pushes the new position into physics, so that a query made before the next step already
        // finds the box there.
        physics.SyncTransforms();
        return o;
    }
    // Centred half a metre down and one metre thick, which puts the top surface at y = 0.
    Object* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

    // A character body: health, rigid body and a capsule from the feet up (1.8 m). Built
    // inactive so that fields set before Activate are seen by the creation handlers.
    Object* Body(const std::string& name, Vec3 feet, const char* tag, const char* layer, bool activate = true) {
        Object* o = engine.world().CreateObject(name);
        o->SetActive(false);
        o->SetTag(tag);
        o->SetLayer(engine.layers().NameToLayer(layer));
        o->transform().SetPosition(feet);
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        cap->center = Vec3(0, 0.9f, 0);
        o->AddComponent<Rigidbody>()->freezeRotation() = true;
        o->AddComponent<HealthComponent>();
        if (activate) o->SetActive(true);
        return o;
    }
    CharacterController* Player(Vec3 feet = {0, 0.02f, 0}) {
        // Activation is held back until the controller and its ground layers are set, so its
        // creation handlers see them.
        Object* o = Body("Player", feet, "Player", "Player", false);
        auto* c = o->AddComponent<CharacterController>();
        c->groundLayers = {"Ground"};
        o->SetActive(true);
        physics.SyncTransforms();
        return c;
    }
    AIController* AI(const std::string& name, Vec3 feet) {
        Object* o = Body(name, feet, "Enemy", "Enemy");
        // Unlike in Player, the object is already active here, so fields set on the returned
        // controller come after its creation.
        auto* a = o->AddComponent<AIController>();
        physics.SyncTransforms();
        return a;
    }
    void Steps(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Adding 0.5 rounds to the nearest step, so a quotient just under a whole number loses no
    // step: 0.3 s gives 15.
    void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }
};

}  // namespace oc::test
