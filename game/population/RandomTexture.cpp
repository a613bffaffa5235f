/*
 * Swaps one material slot of a renderer for a textured variant at each enabling. The slot's first
 * material is remembered in base_, and ExtraMaterialManager supplies the variant for that base and
 * the drawn texture.
 */
#include "game/population/RandomTexture.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/core/ExtraMaterialManager.h"

OC_REGISTER_COMPONENT(RandomTexture)

void RandomTexture::DeclareFields(oc::Fields<RandomTexture>& f) {
    f.Add("textureList", &RandomTexture::textureList);
    f.Add("targetRender", &RandomTexture::targetRender);
    f.Add("targetMatIndex", &RandomTexture::targetMatIndex);
}

void RandomTexture::OnCreate() {
    if (!targetRender) targetRender = GetComponentInChildren<oc::Renderer>(true);
}

void RandomTexture::OnEnable() {
    oc::Renderer* r = targetRender.get();
    if (!r || textureList.empty() || targetMatIndex < 0) return;
    std::vector<oc::Material*> mats = r->sharedMaterials;
    const auto slot = static_cast<std::size_t>(targetMatIndex);
    if (slot >= mats.size()) return;
    // Taken only once, because after the first swap the slot holds a variant and no longer the
    // original.
    if (!base_) base_ = mats[slot];
    if (!base_) return;
    oc::Texture* tex = textureList[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(textureList.size())))];
    ExtraMaterialManager* materials = ExtraMaterialManager::Instance();
    if (!materials) return;
    // The change is made in a copy of the material list, which then replaces the renderer's list
    // as a whole.
    mats[slot] = materials->GetTextureMat(base_, tex);
    r->sharedMaterials = std::move(mats);
}
