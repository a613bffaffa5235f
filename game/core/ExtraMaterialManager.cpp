/*
 * Hands out tinted or retextured copies of a base material, making a copy on the first request and
 * returning the same pointer for later equal ones. Both getters search by the base's name, then by
 * colour or texture, so changing a returned material changes it for everyone who asked for it.
 */
#include "game/core/ExtraMaterialManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Singletons.h"
#include "engine/render/Material.h"

OC_REGISTER_COMPONENT(ExtraMaterialManager)

ExtraMaterialManager* ExtraMaterialManager::Instance() { return oc::TemplateSingleton<ExtraMaterialManager>::Instance(); }

oc::Material* ExtraMaterialManager::GetColorMat(const oc::Material* baseMat, const oc::Color& color) {
    if (!baseMat) return nullptr;
    // Keyed by name, so two base materials with the same name share one set of variants.
    auto& inner = colorMat[baseMat->name];
    const ColorKey key{color.r, color.g, color.b, color.a};
    auto it = inner.find(key);
    if (it != inner.end()) return it->second;
    oc::Material* copy = baseMat->Copy(engine().assets(), "modifiedMat");
    copy->SetColor(oc::Material::kBaseColor, color);
    inner.emplace(key, copy);
    return copy;
}

oc::Material* ExtraMaterialManager::GetTextureMat(const oc::Material* baseMat, oc::Texture* texture) {
    if (!baseMat) return nullptr;
    auto& inner = textureMat[baseMat->name];
    auto it = inner.find(texture);
    if (it != inner.end()) return it->second;
    oc::Material* copy = baseMat->Copy(engine().assets(), "modifiedMat");
    copy->SetTexture(oc::Material::kBaseMap, texture);
    inner.emplace(texture, copy);
    return copy;
}
