#pragma once
// A pool of effects keyed by name: Get hands out an active copy of an effect template,
// Return puts one back (effects return themselves when their particles end). Scene-bound.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class ParticleElement;

class SimpleParticleManager : public oc::Component {
    OC_COMPONENT(SimpleParticleManager)
public:
    static constexpr const char* kTemplateAddress = "System/PfSimpleParticleManager";
    static constexpr bool kSurvivesSceneLoads = false;

    // The shared effect templates the game plays by name.
    oc::Ref<ParticleElement> bloodFX, sparkFX, pickupFX, dustFX;
    std::map<std::string, std::vector<oc::Ref<ParticleElement>>> cachedParticle;

    static void DeclareFields(oc::Fields<SimpleParticleManager>& f);
    static SimpleParticleManager* Instance();

    // An active copy of element's template, pooled under its name.
    ParticleElement* Get(const ParticleElement& element);
    void Return(ParticleElement* element);

private:
    // Copies made of each effect, which its stack has room for.
    std::map<std::string, std::size_t, std::less<>> madeCopies_;
};
