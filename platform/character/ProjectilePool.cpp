/*
 * Hands out projectiles by template and takes them back, creating a new object only when that
 * template has no free copy. Spawn marks each new copy with the template it came from, and Release
 * reads that mark to choose the list it joins. Copies in flight are in no list.
 */
#include "platform/character/ProjectilePool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/character/Projectile.h"

namespace oc {

OC_REGISTER_COMPONENT(ProjectilePool)

namespace {
// Which template a pooled projectile came from.
class PooledFrom : public Component {
public:
    // Serves only as a key for comparing addresses; the template is not read through it.
    const Object* templ = nullptr;
};
}  // namespace

ProjectilePool* ProjectilePool::Instance(Engine& engine) {
    auto& slot = engine.singletonSlot<ProjectilePool>();
    if (auto* p = static_cast<ProjectilePool*>(slot.instance.get())) return p;
    Object* o = engine.world().CreateObject("ProjectilePool");
    engine.world().DontDestroyOnLoad(o);
    auto* p = o->AddComponent<ProjectilePool>();
    slot.instance = p;
    return p;
}

Projectile* ProjectilePool::Spawn(Engine& engine, const Object& templ, const Vec3& position, const Quat& rotation) {
    ProjectilePool* pool = Instance(engine);
    for (auto& e : pool->entries_) {
        if (e.templ != &templ) continue;
        // A free copy may have been destroyed while it waited, which leaves a null reference. Such
        // entries are dropped until a live one turns up or the list is empty.
        while (!e.free.empty()) {
            Projectile* p = e.free.back().get();
            e.free.pop_back();
            if (!p) continue;
            p->transform().SetPositionAndRotation(position, rotation);
            p->object().SetActive(true);
            return p;
        }
    }
    Object* o = engine.world().Instantiate(templ, position, rotation, &pool->transform());
    Projectile* p = o ? o->GetComponent<Projectile>() : nullptr;
    if (!p) {
        Log::Warning("projectile template \"{}\" has no Projectile component", templ.name());
        if (o) engine.world().Destroy(o);
        return nullptr;
    }
    o->AddComponent<PooledFrom>()->templ = &templ;
    return p;
}

void ProjectilePool::Release(Projectile& p) {
    ProjectilePool* pool = Instance(p.engine());
    auto* from = p.GetComponent<PooledFrom>();
    p.object().SetActive(false);
    // Without the mark there is no list to join, so a projectile not made by Spawn is merely
    // deactivated.
    if (!from) return;
    for (auto& e : pool->entries_)
        if (e.templ == from->templ) {
            e.free.push_back(&p);
            return;
        }
    // A template gets its entry when its first copy comes back, not when it is spawned.
    pool->entries_.push_back(Entry{from->templ, {Ref<Projectile>(&p)}});
}

std::size_t ProjectilePool::freeCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.free.size();
    return n;
}

}  // namespace oc
