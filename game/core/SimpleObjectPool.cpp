/*
 * Lends components from stacks keyed by object name and instantiates only when a stack has no live
 * entry left. A component sits in its stack only between Return and the next Get, so copies in use
 * are not tracked here.
 */
#include "game/core/SimpleObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

OC_REGISTER_COMPONENT(SimpleObjectPool)

oc::Component* SimpleObjectPool::GetCopy(const oc::Component& element, const oc::Vec3& position,
                                         const oc::Quat& rotation) {
    const std::string& name = element.object().name();
    auto& stack = cachedObjects[name];
    // Copies destroyed while pooled (with their scene) are dropped.
    while (!stack.empty() && !stack.back()) stack.pop_back();
    if (stack.empty()) {
        oc::Component* copy = engine().world().Instantiate(element, position, rotation);
        if (!copy) return nullptr;
        copy->object().SetName(name);
        stack.emplace_back(copy);
    }
    oc::Component* c = stack.back().get();
    stack.pop_back();
    // Placed while a reused copy is still inactive, so it does not become active at its old
    // position.
    c->transform().SetPositionAndRotation(position, rotation);
    c->object().SetActive(true);
    return c;
}

void SimpleObjectPool::Return(oc::Component& element) {
    auto& stack = cachedObjects[element.object().name()];
    element.object().SetActive(false);
    stack.emplace_back(&element);
}
