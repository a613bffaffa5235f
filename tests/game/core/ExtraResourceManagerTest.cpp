/*
 * Checks the shared catalogue that ExtraResourceManager builds from the mounted content. Loads go
 * by label, repeated loads hand back the same cached list, and an unknown label gives an empty
 * one. Both tests use the plain ProfileTest fixture, so each starts from a fresh engine and the
 * catalogue can be changed before Instance() is called.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/core/ExtraResourceManager.h"

namespace {

using RegistryTest = ProfileTest;

TEST_F(RegistryTest, LoadsTheCatalogueByLabelOnceAndCachesIt) {
    ExtraResourceManager* r = ExtraResourceManager::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->characterModels.size(), 8u);
    ASSERT_TRUE(r->FindCharacterModel("Char00"));
    EXPECT_EQ(r->FindCharacterModel("Char00")->itemInfo.cost, 0);
    for (WeaponSkinType t : kAllWeaponSkinTypes) EXPECT_GE(r->weaponSkins[t].size(), 2u) << WeaponSkinTypeName(t);
    for (int d = 0; d <= 4; ++d)
        EXPECT_FALSE(r->collectibleDict[static_cast<ExtraCollectible::DropType>(d)].empty()) << "drop type " << d;

    const auto& first = r->LoadPrefabs("CharacterModel");
    // Comparing addresses, not contents, proves the second call returned the cached list and did
    // not build an equal one.
    EXPECT_EQ(&r->LoadPrefabs("CharacterModel"), &first);
    EXPECT_TRUE(r->LoadPrefabs("NoSuchLabel").empty());
    EXPECT_TRUE(r->LoadScriptable("NoSuchLabel").empty());
    EXPECT_EQ(r->LoadScriptable("WeaponSkin").size(), 18u);

    EnterStage();
    EXPECT_EQ(ExtraResourceManager::Instance(), r);  // survives scene loads
}

TEST_F(RegistryTest, ADuplicateCharacterIdKeepsTheFirst) {
    oc::Object* proto = engine_.world().CreatePrototype("PfImpostor");
    proto->AddComponent<CharacterModelInfo>()->itemInfo.ID = "Char00";
    // The template has to be in the assets before Instance() is called below, so that loading the
    // catalogue meets Char00 twice.
    engine_.assets().AddTemplate("Characters/ZzImpostor", proto, {"CharacterModel"});
    ExtraResourceManager* r = ExtraResourceManager::Instance();
    EXPECT_EQ(r->FindCharacterModel("Char00")->object().name(), "PfChar00");
    EXPECT_TRUE(engine_.log().Contains("\"Char00\" is used twice"));
}

}  // namespace
