#include "apps/client/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace overcity::client {

namespace {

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

CameraView ViewOf(const oc::Camera& cam) {
    CameraView view;
    view.position = cam.transform().position();
    view.rotation = cam.transform().rotation();
    view.fieldOfView = cam.fieldOfView;
    view.nearClip = cam.nearClipPlane;
    view.farClip = cam.farClipPlane;
    view.orthographic = cam.orthographic;
    view.orthographicSize = cam.orthographicSize;
    return view;
}

void DrawScene(oc::Engine& engine, PrimitiveRenderer& gl) {
    oc::RenderSystem& rs = oc::RenderSystem::Of(engine);
    for (const oc::Renderer* r : rs.renderers()) {
        const oc::Material* m = r->sharedMaterial();
        Stripes stripes;
        if (const oc::Texture* map = m ? m->mainTexture() : nullptr; map && map->stripes > 0) {
            // Stripes per metre over the shape's longest side (the unit mesh spans it once).
            stripes.color = ToVec(map->stripeColor);
            stripes.perUnit = map->stripes * std::max({r->size.x, r->size.y, r->size.z});
        }
        gl.Draw(ToShape(r->shape), ShapeMatrix(*r), m ? ToVec(m->drawnColor()) : glm::vec4(0.8f, 0.8f, 0.8f, 1), stripes);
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
}

}  // namespace

void PaintWorld(oc::Engine& engine, PrimitiveRenderer& gl, int w, int h) {
    oc::RenderSystem& rs = oc::RenderSystem::Of(engine);
    oc::Camera* main = oc::Camera::mainOf(engine);
    CameraView view;
    if (main) {
        view = ViewOf(*main);
        main->pixelWidth = w;
        main->pixelHeight = h;
    }
    glm::vec4 zenith{0.35f, 0.55f, 0.85f, 1}, horizon{0.8f, 0.88f, 0.95f, 1};
    if (const oc::Material* sky = rs.skybox) {
        zenith = ToVec(sky->GetColor("_BaseColor"));
        if (sky->HasProperty("_HorizonColor")) horizon = ToVec(sky->GetColor("_HorizonColor"));
    }
    gl.BeginFrame(w, h, view, horizon, zenith);
    DrawScene(engine, gl);
    // Other cameras that draw into part of the screen (the minimap), in depth order.
    std::vector<oc::Camera*> insets;
    for (oc::Camera* c : rs.cameras())
        if (c != main && c->isActiveAndEnabled() && (c->rect.z < 1 || c->rect.w < 1)) insets.push_back(c);
    std::stable_sort(insets.begin(), insets.end(), [](const oc::Camera* a, const oc::Camera* b) { return a->depth < b->depth; });
    for (oc::Camera* c : insets) {
        const int x = static_cast<int>(c->rect.x * w), y = static_cast<int>(c->rect.y * h);
        const int iw = std::max(1, static_cast<int>(c->rect.z * w)), ih = std::max(1, static_cast<int>(c->rect.w * h));
        c->pixelWidth = iw;
        c->pixelHeight = ih;
        gl.BeginInset(x, y, iw, ih, ViewOf(*c), {0.12f, 0.14f, 0.17f, 1});
        DrawScene(engine, gl);
    }
    gl.EndFrame();
    glm::ivec4 full{0, 0, w, h};
    gl.RestoreViewport(full);
}

}  // namespace overcity::client
