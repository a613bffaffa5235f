// Weapon skins as the player sees them: every weapon with a skin changer has a renderer for it,
// every skin of the catalogue is a picture of its own, and the weapons the player holds in the
// city wear the chosen skin.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ProgressionFixture.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/WeaponSkinItem.h"
#include "game/player/ExtraPlayerControl.h"
#include "game/progression/WeaponSkinChanger.h"

namespace {

using Look = std::tuple<float, float, float, float>;

// What can be told apart on screen: the colour as drawn and the number of stripes of the base map.
// A material without a map counts as having no stripes.
Look LookOf(const oc::Material& m) {
    const oc::Color c = m.drawnColor();
    const oc::Texture* map = m.mainTexture();
    return {c.r, c.g, c.b, map ? map->stripes : 0};
}

// The look of a material with another base map.
Look LookWith(const oc::Material& m, const oc::Texture& map) {
    // Works out the look without changing the material: each channel is the product of both
    // colours, so 0.5 on the material and 0.8 on the map give 0.4.
    const oc::Color c = m.color();
    return {c.r * map.color.r, c.g * map.color.g, c.b * map.color.b, map.stripes};
}

class WeaponSkinLookTest : public progressiontest::ProgressionFixture {};

TEST_F(WeaponSkinLookTest, EverySkinIsAPictureOfItsOwnOnARendererOfItsWeapon) {
    StartServices("");
    oc::Assets& assets = engine->assets();
    // The material that a type's skins are laid over. If several weapons share a type, the one
    // loaded last provides it.
    std::map<WeaponSkinType, oc::Material*> baseOf;
    for (oc::Object* weapon : assets.LoadTemplatesWithLabel("Weapon")) {
        auto* changer = weapon->GetComponent<WeaponSkinChanger>();
        // A weapon without a skin changer has no skins and is no failure.
        if (!changer) continue;
        ASSERT_NE(changer->targetRender.get(), nullptr) << weapon->name() << ": its skin changer has no renderer";
        const auto& mats = changer->targetRender->sharedMaterials;
        ASSERT_LT(changer->targetMatIndex, static_cast<int>(mats.size())) << weapon->name();
        baseOf[changer->type] = mats[static_cast<std::size_t>(changer->targetMatIndex)];
        ASSERT_NE(baseOf[changer->type], nullptr) << weapon->name();
    }
    for (const auto& [type, skins] : Registry().weaponSkins) {
        // Also guards the lookup below, where operator[] would add a null material for a type that
        // no weapon has.
        ASSERT_TRUE(baseOf.count(type)) << "no weapon wears " << WeaponSkinTypeName(type) << " skins";
        std::set<Look> looks;
        for (const auto& [id, skin] : skins) {
            auto* texture = assets.Find<oc::Texture>(skin->texture);
            ASSERT_NE(texture, nullptr) << id << " names no texture \"" << skin->texture << "\"";
            // insert reports false when the look is already in the set, so two textures of
            // different names but equal colour and stripes fail here. The set is new for each
            // type: a pistol and a rifle may look alike.
            EXPECT_TRUE(looks.insert(LookWith(*baseOf[type], *texture)).second) << id << " looks like another skin of its type";
            // The window's pictures of it: a gun in the skin's colour.
            for (const std::string& name : {skin->itemInfo.display, skin->UIDisplay}) {
                const auto* picture = assets.Find<oc::Sprite>(name);
                ASSERT_NE(picture, nullptr) << id << ": no picture \"" << name << "\"";
                // The shape with index 1 carries the skin's colour, so at least two are needed
                // before it is read.
                ASSERT_GE(picture->shapes.size(), 2u) << id << ": an empty box";
                EXPECT_EQ(picture->shapes[1].color, texture->color) << id;
            }
        }
    }
}

TEST_F(WeaponSkinLookTest, TheHeldWeaponsWearTheChosenSkin) {
    StartServices("City");
    Frames(20);
    auto* player = engine->world().FindObjectOfType<ExtraPlayerControl>();
    ASSERT_NE(player, nullptr);
    auto changers = player->object().GetComponentsInChildren<WeaponSkinChanger>(true);
    ASSERT_FALSE(changers.empty()) << "the player holds no weapon with a skin";
    for (WeaponSkinChanger* changer : changers) {
        SCOPED_TRACE(WeaponSkinTypeName(changer->type));
        // Applied by hand, so the check does not depend on when the weapon would dress itself.
        changer->ApplySkin();
        const oc::Material* worn = changer->targetRender->sharedMaterials[0];
        // A new profile: the free skin.
        WeaponSkinItem* skin = Profile().GetWeaponSkin(changer->type);
        ASSERT_EQ(skin->itemInfo.cost, 0);
        EXPECT_EQ(worn->mainTexture(), engine->assets().Find<oc::Texture>(skin->texture));
        // Kept as plain values, not as a pointer to the material, so it still holds the old look
        // after the next ApplySkin.
        const Look before = LookOf(*worn);
        // The gold one, bought and chosen.
        const std::string gold = std::string(WeaponSkinTypeName(changer->type)) + "_Gold";
        // Chosen directly in the profile, without gems or an unlock; for the pistol the ID is
        // "Pistol_Gold". The assertion after it makes sure the profile did take it, since
        // otherwise the free skin would be compared with itself.
        Profile().SetWeaponSkin(changer->type, gold);
        ASSERT_EQ(Profile().GetWeaponSkin(changer->type)->itemInfo.ID, gold);
        changer->ApplySkin();
        const oc::Material* golden = changer->targetRender->sharedMaterials[0];
        EXPECT_NE(LookOf(*golden), before) << "the gold skin changes nothing to see";
        // A changed look alone could come from a wrong skin; the texture's name ties it to the
        // chosen one.
        EXPECT_EQ(golden->mainTexture()->name, Profile().GetWeaponSkin(changer->type)->texture);
    }
}

}  // namespace
