/*
 * Gives a weapon held by the player the skin texture its profile has chosen for the weapon type.
 * OnStart defers the first application to the end of the frame, while ApplySkin can be called
 * directly for an immediate change. A missing piece on the way leaves the renderer's materials as
 * they are.
 */
#include "game/progression/WeaponSkinChanger.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraMaterialManager.h"
#include "game/core/WeaponSkinItem.h"
#include "game/player/ExtraPlayerControl.h"

OC_REGISTER_COMPONENT(WeaponSkinChanger)

void WeaponSkinChanger::DeclareFields(oc::Fields<WeaponSkinChanger>& f) {
    f.Add("weaponType", &WeaponSkinChanger::type);
    f.Add("targetRender", &WeaponSkinChanger::targetRender);
    f.Add("targetMatIndex", &WeaponSkinChanger::targetMatIndex);
}

void WeaponSkinChanger::OnStart() { StartRoutine(ApplyAtEndOfFrame()); }

oc::Routine WeaponSkinChanger::ApplyAtEndOfFrame() {
    // The holder has put the weapon in its hand by then.
    co_await oc::EndOfFrame();
    ApplySkin();
}

void WeaponSkinChanger::ApplySkin() {
    // The parent chain tells whose weapon this is: without a player control above it, it belongs
    // to somebody else and keeps its look.
    if (!GetComponentInParent<ExtraPlayerControl>(true) || !targetRender) return;
    if (targetMatIndex < 0 || targetMatIndex >= static_cast<int>(targetRender->sharedMaterials.size())) return;
    ExtraDataManager* profile = ExtraDataManager::Instance();
    WeaponSkinItem* skin = profile ? profile->GetWeaponSkin(type) : nullptr;
    if (!skin) return;
    auto* texture = engine().assets().Find<oc::Texture>(skin->texture);
    if (!texture) {
        oc::Log::Info("weapon skin \"{}\" names no texture asset \"{}\"; the weapon keeps its look", skin->itemInfo.ID,
                      skin->texture);
        return;
    }
    ExtraMaterialManager* materials = ExtraMaterialManager::Instance();
    oc::Material* base = targetRender->sharedMaterials[static_cast<std::size_t>(targetMatIndex)];
    if (!materials || !base) return;
    // One material slot of this renderer is exchanged; the base material itself is not written
    // here.
    targetRender->SetSharedMaterial(targetMatIndex, materials->GetTextureMat(base, texture));
}
