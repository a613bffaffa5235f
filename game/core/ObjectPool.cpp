/*
 * Reuses copies of poolable templates. Get takes a copy from the stack for the template's
 * Identifier or creates one, and Return switches it off and stacks it again. The template's
 * ActiveAmount counts the copies made, and its LRSimultaneousActive is raised when more are out at
 * once than it says.
 */
#include "game/core/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

OC_REGISTER_COMPONENT(Marlin::ObjectPool)

namespace Marlin {

namespace {
IPoolable* PoolableOf(oc::Object& o) {
    for (const auto& c : o.components())
        if (auto* p = dynamic_cast<IPoolable*>(c.get())) return p;
    return nullptr;
}
}  // namespace

void ObjectPool::OnCreate() {
    SetInstance(this);
    engine().world().DontDestroyOnLoad(&object());
    for (const auto& ref : prePoolList) {
        oc::Object* t = ref.get();
        IPoolable* poolable = t ? PoolableOf(*t) : nullptr;
        if (!poolable) {
            oc::Log::Error("ObjectPool: a pre-pool entry is not a poolable template; skipped");
            continue;
        }
        for (int i = 0; i < poolable->LRSimultaneousActive(); ++i) {
            IPoolable* copy = poolable->CreatePoolObject();
            if (!copy) break;
            poolable->SetActiveAmount(poolable->ActiveAmount() + 1);
            // Each new copy goes through Return, so it starts inactive and stacked like a used
            // one.
            Return(*copy);
        }
    }
}

IPoolable* ObjectPool::Get(IPoolable& poolObject) {
    auto& stack = pool[poolObject.Identifier()];
    // Copies destroyed while pooled (with their scene) are dropped.
    while (!stack.empty() && !stack.back()) stack.pop_back();
    IPoolable* p = nullptr;
    if (!stack.empty()) {
        p = stack.back().get();
        stack.pop_back();
    } else {
        p = poolObject.CreatePoolObject();
        if (!p) return nullptr;
        poolObject.SetActiveAmount(poolObject.ActiveAmount() + 1);
    }
    if (oc::Object* o = p->PoolObject()) {
        o->SetActive(true);
        o->transform().SetParent(nullptr);
    }
    // Copies made less copies still stacked: 5 made with 2 left gives 3, and a mark of 2 is raised
    // to 3.
    const int out = poolObject.ActiveAmount() - static_cast<int>(stack.size());
    if (poolObject.LRSimultaneousActive() < out) {
        poolObject.SetLRSimultaneousActive(out);
        poolObject.SetLRUIndex(poolObject.LRUReset());
    }
    return p;
}

void ObjectPool::Return(IPoolable& poolObject) {
    // The copy must give the same Identifier as its template, or Get will not find it.
    auto& stack = pool[poolObject.Identifier()];
    if (oc::Object* o = poolObject.PoolObject()) o->SetActive(false);
    stack.emplace_back(&poolObject);
}

}  // namespace Marlin
