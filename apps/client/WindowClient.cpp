#include "apps/client/WindowClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "apps/client/GlWindow.h"
#include "apps/client/PrimitiveRenderer.h"
#include "apps/client/SdlInputMap.h"
#include "apps/client/ToneAudio.h"
#include "apps/client/UiPainter.h"
#include "apps/runner/Autopilot.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scenes/SceneManager.h"

namespace overcity::client {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

glm::vec4 ToVec(const oc::Color& c) { return {c.r, c.g, c.b, c.a}; }

Shape ToShape(oc::PrimitiveShape s) {
    switch (s) {
        case oc::PrimitiveShape::Box: return Shape::Box;
        case oc::PrimitiveShape::Sphere: return Shape::Sphere;
        case oc::PrimitiveShape::Capsule: return Shape::Capsule;
        case oc::PrimitiveShape::Cylinder: return Shape::Cylinder;
        case oc::PrimitiveShape::Plane: return Shape::Plane;
    }
    return Shape::Box;
}

// The unit meshes are 1 m boxes, 1 m spheres, capsules and cylinders 1 m wide and 2 m tall,
// and 10 m planes: scale each to the renderer's local size.
glm::mat4 ShapeMatrix(const oc::Renderer& r) {
    glm::vec3 s = r.size;
    switch (r.shape) {
        case oc::PrimitiveShape::Capsule:
        case oc::PrimitiveShape::Cylinder: s = {r.size.x, r.size.y * 0.5f, r.size.z}; break;
        case oc::PrimitiveShape::Plane: s = {r.size.x * 0.1f, 1, r.size.z * 0.1f}; break;
        default: break;
    }
    return r.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), r.center) * glm::scale(glm::mat4(1.0f), s);
}

void DrawWorld(oc::Engine& engine, PrimitiveRenderer& gl, int w, int h) {
    oc::RenderSystem& rs = oc::RenderSystem::Of(engine);
    CameraView view;
    if (oc::Camera* cam = oc::Camera::mainOf(engine)) {
        view.position = cam->transform().position();
        view.rotation = cam->transform().rotation();
        view.fieldOfView = cam->fieldOfView;
        view.nearClip = cam->nearClipPlane;
        view.farClip = cam->farClipPlane;
        cam->pixelWidth = w;
        cam->pixelHeight = h;
    }
    glm::vec4 zenith{0.35f, 0.55f, 0.85f, 1}, horizon{0.8f, 0.88f, 0.95f, 1};
    if (const oc::Material* sky = rs.skybox) {
        zenith = ToVec(sky->GetColor("_BaseColor"));
        if (sky->HasProperty("_HorizonColor")) horizon = ToVec(sky->GetColor("_HorizonColor"));
    }
    gl.BeginFrame(w, h, view, horizon, zenith);
    for (const oc::Renderer* r : rs.renderers()) {
        const oc::Material* m = r->sharedMaterial();
        gl.Draw(ToShape(r->shape), ShapeMatrix(*r), m ? ToVec(m->color()) : glm::vec4(0.8f, 0.8f, 0.8f, 1));
    }
    // Characters cast a soft blob shadow at their feet.
    for (const oc::Renderer* r : rs.renderers())
        if (r->shape == oc::PrimitiveShape::Capsule) {
            const glm::vec3 feet = r->transform().position() + glm::vec3(0, 0.03f, 0);
            const float w = std::max(r->size.x, r->size.z) * 1.4f;
            gl.Draw(Shape::Cylinder, glm::translate(glm::mat4(1.0f), feet) * glm::scale(glm::mat4(1.0f), {w, 0.005f, w}),
                    {0, 0, 0, 0.35f});
        }
    // Particles as small bright bits spreading from their emitter while the effect plays.
    for (const oc::ParticleSystem* ps : engine.world().FindObjectsOfType<oc::ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        const float t = ps->time();
        const glm::vec3 at = ps->transform().position();
        const glm::vec4 color = ToVec(ps->startColor);
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spread
            const float reach = std::min(t, ps->startLifetime) * (0.6f + 0.1f * static_cast<float>(i % 4));
            const glm::vec3 p = at + glm::vec3(std::cos(a) * reach, 0.4f + reach * 0.5f * static_cast<float>(i % 3), std::sin(a) * reach);
            gl.Draw(Shape::Sphere, glm::translate(glm::mat4(1.0f), p) * glm::scale(glm::mat4(1.0f), glm::vec3(0.12f)), color);
        }
    }
    for (const oc::LineRenderer* line : engine.world().FindObjectsOfType<oc::LineRenderer>())
        if (line->isActiveAndEnabled())
            for (int i = 0; i + 1 < static_cast<int>(line->positions.size()); ++i)
                gl.DrawLine(line->WorldPosition(i), line->WorldPosition(i + 1), ToVec(line->startColor));
    gl.EndFrame();
}

}  // namespace

int RunWindow(const RunnerOptions& options, const SessionHooks& hooks) {
    const bool screenshot = !options.screenshot.empty();
    const int width = 1280, height = 720;
    GlWindow window;
    if (!window.Open("Overcity", width, height, screenshot)) {
        std::fprintf(stderr, "overcity: %s\n", window.error().c_str());
        return 2;
    }
    PrimitiveRenderer gl;
    if (!gl.Init()) {
        std::fprintf(stderr, "overcity: %s\n", gl.error().c_str());
        return 2;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    UiPainter painter;
    painter.Init(kFont);

    std::string error;
    if (!PrepareDataDir(options.dataDir, error)) {
        std::fprintf(stderr, "overcity: %s\n", error.c_str());
        return 2;
    }
    oc::EngineConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir;
    config.contentDir = options.contentDir;
    int status = 0;
    {
        oc::Engine engine(config);
        auto* input = engine.system<oc::InputSystem>();
        input->SetScreenSize(width, height);
        ApplyServiceOptions(engine, options);
        if (hooks.boot) hooks.boot(engine);
        else if (!options.startScene.empty()) engine.scenes().LoadScene(options.startScene);
        else engine.scenes().LoadScene(0);

        SdlInputMap map;
        ToneAudio tones;
        if (!screenshot) tones.Init();
        Autopilot autopilot(options.autopilot);
        int w = width, h = height;
        bool running = true, focused = true;
        auto last = std::chrono::steady_clock::now();
        const double fixedDt = 1.0 / options.fps;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                ImGui_ImplSDL2_ProcessEvent(&e);
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        w = e.window.data1;
                        h = e.window.data2;
                        input->SetScreenSize(w, h);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
                        focused = false;
                        engine.SetApplicationPaused(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
                        focused = true;
                        engine.SetApplicationPaused(false);
                    }
                }
                map.Feed(e, *input, h);
            }
            map.Update(*input);
            // A screenshot session plays itself; a person plays the window.
            if (hooks.beforeFrame) hooks.beforeFrame(engine);
            else if (screenshot) autopilot.BeforeFrame(engine);
            const auto now = std::chrono::steady_clock::now();
            const double dt = screenshot ? fixedDt : std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            last = now;
            engine.Step(dt);
            tones.Update(engine);
            const bool finalFrame = screenshot && engine.time().time() >= options.seconds - 1e-9;

            SDL_GL_GetDrawableSize(window.sdl(), &w, &h);
            DrawWorld(engine, gl, w, h);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            painter.Paint(engine, *ImGui::GetBackgroundDrawList(), static_cast<float>(h));
            ImGui::Render();
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            if (finalFrame) {
                if (!WriteScreenshot(options.screenshot.string(), w, h)) {
                    std::fprintf(stderr, "overcity: cannot write %s\n", options.screenshot.string().c_str());
                    status = 2;
                } else {
                    std::printf("overcity: screenshot of \"%s\" after %.1f game seconds in %s\n",
                                engine.scenes().activeSceneName().c_str(), engine.time().time(),
                                options.screenshot.string().c_str());
                }
                running = false;
            }
            window.Present();
        }
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return status;
}

}  // namespace overcity::client
