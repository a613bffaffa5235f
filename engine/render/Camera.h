#pragma once
// Camera: looks along its object's +Z. Perspective (vertical field of view in degrees) or
// orthographic (half the view height in metres). Screen points are pixels from the bottom-left
// corner of a pixelWidth × pixelHeight screen; viewport points are the same in [0, 1]. The z of
// a projected point is its depth in metres along the camera's forward axis: negative behind
// the camera, where x and y come out mirrored, as a projection divides by that depth.

#include <array>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"
#include "engine/render/Plane.h"

namespace oc {

class Camera : public Component {
    OC_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60;       // vertical, degrees
    float orthographicSize = 5;   // half the view height, metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int pixelWidth = 1280, pixelHeight = 720;
    float depth = 0;              // drawing order
    // Where on the screen it draws: x, y, width, height in viewport units from the bottom-left.
    // A camera other than the main one with a smaller rectangle is an inset (the minimap).
    Vec4 rect{0, 0, 1, 1};

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static Camera* mainOf(Engine& engine);

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // z: distance in metres in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& s) const;
    Vec3 ViewportToScreenPoint(const Vec3& v) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    // Left, right, bottom, top, near, far; normals point inwards.
    std::array<Plane, 6> CalculateFrustumPlanes() const;
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    bool IsVisible(const Bounds& bounds) const { return TestPlanesAABB(CalculateFrustumPlanes(), bounds); }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<Camera>& f) {
        f.Add("orthographic", &Camera::orthographic);
        f.Add("fieldOfView", &Camera::fieldOfView);
        f.Add("orthographicSize", &Camera::orthographicSize);
        f.Add("nearClipPlane", &Camera::nearClipPlane);
        f.Add("farClipPlane", &Camera::farClipPlane);
        f.Add("pixelWidth", &Camera::pixelWidth);
        f.Add("pixelHeight", &Camera::pixelHeight);
        f.Add("depth", &Camera::depth);
        f.Add("rect", &Camera::rect);
    }

private:
    // Half-size of the view at distance z (metres), x and y.
    Vec2 HalfViewAt(float z) const;
};

}  // namespace oc
