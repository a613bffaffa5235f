#pragma once
// On every weapon template: a weapon held by the player wears the profile's chosen skin for
// its type (the texture of one material of its renderer). Weapons of other characters keep
// their materials.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "game/core/WeaponSkinType.h"

namespace oc {
class Renderer;
}

class WeaponSkinChanger : public oc::Component {
    OC_COMPONENT(WeaponSkinChanger)
public:
    WeaponSkinType type = WeaponSkinType::Pistol;
    oc::Ref<oc::Renderer> targetRender;
    int targetMatIndex = 0;  // the material of targetRender that carries the skin texture

    static void DeclareFields(oc::Fields<WeaponSkinChanger>& f);
    void OnStart() override;

    // Puts the chosen skin's texture on the material now (nothing when not held by the
    // player, or when the skin, its texture or the material is missing).
    void ApplySkin();

private:
    oc::Routine ApplyAtEndOfFrame();
};
