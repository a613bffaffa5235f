#pragma once
// Gives a spawned character one colour of a palette: each enabling (or only the first, when
// recolorWhenEnabled is off, so a character reused from the cache keeps its colour) puts a
// shared colour variant into every target renderer's material slot. Variants are made from
// each slot's original material.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Material;
class Renderer;
}  // namespace oc
class CustomColorOptions;

struct TargetMaterial {
    oc::Ref<oc::Renderer> renderer;
    int index = 0;

    // The renderer's shared material at the slot, or null.
    oc::Material* sharedMaterial() const;

    static void DeclareFields(oc::Fields<TargetMaterial>& f) {
        f.Add("renderer", &TargetMaterial::renderer);
        f.Add("index", &TargetMaterial::index);
    }
};

class RandomizeColor : public oc::Component {
    OC_COMPONENT(RandomizeColor)
public:
    bool recolorWhenEnabled = true;
    CustomColorOptions* options = nullptr;
    std::vector<TargetMaterial> targetMaterials;
    bool firstTime = true;

    static void DeclareFields(oc::Fields<RandomizeColor>& f);
    void OnEnable() override;

private:
    std::vector<oc::Material*> bases_;
};
