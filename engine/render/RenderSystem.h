#pragma once
// The render state of one engine: the enabled cameras and the scene's render settings (sky,
// ambient light). The window client draws from it; headless runs use it for visibility tests.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace oc {

class Camera;
class Material;

class RenderSystem : public EngineSystem {
public:
    // The engine's render system, made on first use.
    static RenderSystem& Of(Engine& engine);
    static RenderSystem& Instance() { return Of(Engine::Current()); }

    Material* skybox = nullptr;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1};

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace oc
