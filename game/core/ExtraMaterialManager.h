#pragma once
// Shared material variants: one copy per base material and colour (or texture), so that
// randomised colours and skins do not make one material per object. Scene-bound; the
// variants themselves live as assets for the whole run.

#include <map>
#include <string>
#include <tuple>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Material;
class Texture;
}  // namespace oc

class ExtraMaterialManager : public oc::Component {
    OC_COMPONENT(ExtraMaterialManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfMaterialManager";
    static constexpr bool kSurvivesSceneLoads = false;

    using ColorKey = std::tuple<float, float, float, float>;
    std::map<std::string, std::map<ColorKey, oc::Material*>> colorMat;
    std::map<std::string, std::map<const oc::Texture*, oc::Material*>> textureMat;

    static ExtraMaterialManager* Instance();

    // The base material with "_BaseColor" set to color (a shared copy named "modifiedMat").
    oc::Material* GetColorMat(const oc::Material* baseMat, const oc::Color& color);
    // The base material with "_BaseMap" set to texture.
    oc::Material* GetTextureMat(const oc::Material* baseMat, oc::Texture* texture);
};
