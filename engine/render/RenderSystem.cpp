#include "engine/render/RenderSystem.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace oc {

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (RenderSystem* r = engine.system<RenderSystem>()) return *r;
    return engine.AddSystem<RenderSystem>();
}

void RenderSystem::AddCamera(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderSystem::RemoveCamera(Camera& c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end()); }

void RenderSystem::AddRenderer(Renderer& r) {
    if (r.renderSlot_ >= 0) return;
    r.renderSlot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::RemoveRenderer(Renderer& r) {
    if (r.renderSlot_ < 0) return;
    // Swap with the last: enabling and disabling pooled objects stays O(1).
    Renderer* last = renderers_.back();
    renderers_[static_cast<std::size_t>(r.renderSlot_)] = last;
    last->renderSlot_ = r.renderSlot_;
    renderers_.pop_back();
    r.renderSlot_ = -1;
}

}  // namespace oc
