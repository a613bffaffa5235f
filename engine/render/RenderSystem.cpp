/*
 * Creates an engine's RenderSystem on first request and maintains its list of non-owning camera
 * pointers.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace oc {

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (RenderSystem* r = engine.system<RenderSystem>()) return *r;
    return engine.AddSystem<RenderSystem>();
}

void RenderSystem::AddCamera(Camera& c) {
    // Adding a listed camera again keeps its original position.
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderSystem::RemoveCamera(Camera& c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end()); }

}  // namespace oc
