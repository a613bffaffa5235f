/*
 * Converts points between world, viewport and screen space, builds rays from screen positions and
 * tests boxes against the view frustum. Screen-space methods go through viewport space, and
 * HalfViewAt supplies the view size to both projection directions and to the frustum, so they
 * agree. Enabling and disabling the component keeps the RenderSystem list that mainOf searches up
 * to date.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/RenderSystem.h"

namespace oc {

Camera* Camera::main() { return mainOf(Engine::Current()); }

Camera* Camera::mainOf(Engine& engine) {
    for (Camera* c : RenderSystem::Of(engine).cameras())
        if (c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { RenderSystem::Of(engine()).AddCamera(*this); }
void Camera::OnDisable() { RenderSystem::Of(engine()).RemoveCamera(*this); }

Vec2 Camera::HalfViewAt(float z) const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    // At z = 10 with a 60 degree field of view, h = 10 * tan(30°) = 5.77, and a 1280 × 720 screen
    // makes the half-width 10.26.
    const float h = z * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {h * aspect(), h};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float z = local.z;
    // Exactly on the camera plane: nudge so the division stays finite.
    const float div = orthographic ? 1.0f : (std::abs(z) < 1e-6f ? 1e-6f : z);
    // At distance 1 the perspective half-size is the slope of the view's edge, so multiplying it
    // by div gives the half-size at the point's own depth.
    const Vec2 half = HalfViewAt(1.0f);
    const float nx = local.x / (div * half.x), ny = local.y / (div * half.y);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Vec2 half = HalfViewAt(v.z);
    const Vec3 local((v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    // A zero screen size yields 0 instead of a division by zero.
    return {pixelWidth > 0 ? s.x / float(pixelWidth) : 0, pixelHeight > 0 ? s.y / float(pixelHeight) : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const { return {v.x * float(pixelWidth), v.y * float(pixelHeight), v.z}; }

Ray Camera::ViewportPointToRay(const Vec3& v) const {
    const Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    // Perspective rays fan out from the camera position, so nearClipPlane must not be 0 or this
    // direction has no length.
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    const Transform& t = transform();
    const Vec3 p = t.position(), f = t.forward(), r = t.right(), u = t.up();
    const Vec2 hn = HalfViewAt(nearClipPlane), hf = HalfViewAt(farClipPlane);
    const Vec3 nc = p + f * nearClipPlane, fc = p + f * farClipPlane;
    auto inward = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& inside) {
        Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // The cross product's sign depends on the corner order, so the normal is turned towards
        // the middle of the frustum.
        if (glm::dot(n, inside - a) < 0) n = -n;
        return Plane(n, a);
    };
    const Vec3 mid = (nc + fc) * 0.5f;
    const Vec3 nl = nc - r * hn.x, nr = nc + r * hn.x, fl = fc - r * hf.x, fr = fc + r * hf.x;
    const Vec3 nb = nc - u * hn.y, nt = nc + u * hn.y, fb = fc - u * hf.y, ft = fc + u * hf.y;
    return {inward(nl, fl, nl + u, mid), inward(nr, fr, nr + u, mid), inward(nb, fb, nb + r, mid),
            inward(nt, ft, nt + r, mid), Plane(f, nc), Plane(-f, fc)};
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& pl : planes) {
        // The box corner furthest along the normal must be in front.
        const Vec3 e = b.extents;
        // Reach of the box along the normal: extents (2, 1, 1) on normal (1, 0, 0) give 2, so a
        // centre at distance -1.5 passes and one at -3 is rejected. A box outside the frustum but
        // not wholly behind one plane still passes.
        const float r = e.x * std::abs(pl.normal.x) + e.y * std::abs(pl.normal.y) + e.z * std::abs(pl.normal.z);
        if (pl.GetDistanceToPoint(b.center) + r < 0) return false;
    }
    return true;
}

OC_REGISTER_COMPONENT(Camera)

}  // namespace oc
