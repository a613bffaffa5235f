/*
 * Draws one colour from the palette and applies it to all usable targets, so the parts of a
 * character match. The original materials are kept in bases_, index for index with
 * targetMaterials, and ExtraMaterialManager turns each into its coloured variant.
 */
#include "game/population/RandomizeColor.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/core/CustomColorOptions.h"
#include "game/core/ExtraMaterialManager.h"

OC_REGISTER_COMPONENT(RandomizeColor)

oc::Material* TargetMaterial::sharedMaterial() const {
    const oc::Renderer* r = renderer.get();
    // Negative indices are refused before the cast to an unsigned type; with two materials only 0
    // and 1 give a result.
    if (!r || index < 0 || static_cast<std::size_t>(index) >= r->sharedMaterials.size()) return nullptr;
    return r->sharedMaterials[static_cast<std::size_t>(index)];
}

void RandomizeColor::DeclareFields(oc::Fields<RandomizeColor>& f) {
    f.Add("recolorWhenEnabled", &RandomizeColor::recolorWhenEnabled);
    f.Add("options", &RandomizeColor::options);
    f.Add("targetMaterials", &RandomizeColor::targetMaterials);
}

void RandomizeColor::OnEnable() {
    if (!recolorWhenEnabled && !firstTime) return;
    firstTime = false;
    if (!options || options->colors.empty()) return;
    const oc::Color colour =
        options->colors[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(options->colors.size())))];
    ExtraMaterialManager* materials = ExtraMaterialManager::Instance();
    if (!materials) return;
    // All originals are read before the loop below replaces any. Slots without a material are
    // stored as null to keep the indices aligned, and are skipped later.
    if (bases_.size() != targetMaterials.size()) {
        bases_.clear();
        for (const auto& t : targetMaterials) bases_.push_back(t.sharedMaterial());
    }
    for (std::size_t i = 0; i < targetMaterials.size(); ++i) {
        const TargetMaterial& t = targetMaterials[i];
        if (!bases_[i] || !t.renderer) continue;
        t.renderer->SetSharedMaterial(t.index, materials->GetColorMat(bases_[i], colour));
    }
}
