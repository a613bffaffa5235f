#pragma once
// Gives a spawned character one of several textures: each enabling puts a shared variant of
// the renderer's material slot with a randomly chosen texture into that slot. Variants are
// always made from the slot's original material, so a character enabled again does not
// stack variants.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Material;
class Renderer;
class Texture;
}  // namespace oc

class RandomTexture : public oc::Component {
    OC_COMPONENT(RandomTexture)
public:
    std::vector<oc::Texture*> textureList;
    oc::Ref<oc::Renderer> targetRender;  // the first renderer at or below this object when not set
    int targetMatIndex = 0;

    static void DeclareFields(oc::Fields<RandomTexture>& f);
    void OnCreate() override;
    void OnEnable() override;

private:
    oc::Material* base_ = nullptr;
};
