#include "game/core/SimpleParticleManager.h"

#include "engine/core/ExpectedAllocations.h"
#include "engine/core/Singletons.h"
#include "engine/core/World.h"
#include "game/core/ParticleElement.h"

OC_REGISTER_COMPONENT(SimpleParticleManager)

void SimpleParticleManager::DeclareFields(oc::Fields<SimpleParticleManager>& f) {
    f.Add("bloodFX", &SimpleParticleManager::bloodFX);
    f.Add("sparkFX", &SimpleParticleManager::sparkFX);
    f.Add("pickupFX", &SimpleParticleManager::pickupFX);
    f.Add("dustFX", &SimpleParticleManager::dustFX);
}

SimpleParticleManager* SimpleParticleManager::Instance() {
    return oc::TemplateSingleton<SimpleParticleManager>::Instance();
}

ParticleElement* SimpleParticleManager::Get(const ParticleElement& element) {
    const std::string& key = element.object().name();
    auto found = cachedParticle.find(key);
    if (found == cachedParticle.end()) {
        // A kind's stack is made with its first copy, just below: part of that spawn.
        oc::ExpectedAllocations spawning;
        found = cachedParticle.emplace(key, std::vector<oc::Ref<ParticleElement>>{}).first;
    }
    auto& stack = found->second;
    // Copies destroyed with a scene leave stale entries behind.
    while (!stack.empty() && !stack.back()) stack.pop_back();
    if (stack.empty()) {
        // The pool grows by a template copy: a spawn.
        oc::ExpectedAllocations spawning;
        ParticleElement* copy = engine().world().Instantiate(element);
        copy->object().SetName(key);  // the copy must come back to this stack
        copy->object().SetActive(false);
        // Room for every copy of this kind, so that giving them back never grows the stack.
        stack.reserve(++madeCopies_[key]);
        stack.emplace_back(copy);
    }
    ParticleElement* e = stack.back().get();
    stack.pop_back();
    e->object().SetActive(true);
    return e;
}

void SimpleParticleManager::Return(ParticleElement* element) {
    // Null is accepted and ignored.
    if (!element) return;
    element->object().SetActive(false);
    cachedParticle[element->object().name()].emplace_back(element);
}
