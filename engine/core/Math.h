#pragma once
// Math conventions: Y up, +Z forward, +X right (left-handed). A positive yaw turns +Z toward
// +X (clockwise seen from above); a positive pitch tips +Z downward. Angles at every public
// API are degrees. Euler angles apply roll (Z), then pitch (X), then yaw (Y).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace oc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Rotation from Euler angles in degrees (pitch x, yaw y, roll z).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// QuatToEuler(q).y alone (the same value, without working out the other two angles).
float QuatToYaw(const Quat& q);
// Rotation that looks along forward with the given up.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
// Signed angle in degrees from a to b around axis.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Unsigned angle in degrees between two vectors.
float Angle(const Vec3& a, const Vec3& b);
float Angle(const Quat& a, const Quat& b);
// Wraps an angle in degrees into (-180, 180].
float WrapAngle(float degrees);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Clamp01(float v);
// a + b, held at the int range instead of wrapping (stored counts and balances).
int SaturatingAdd(int a, int b);
float InverseLerp(float a, float b, float v);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color FromHex(unsigned rgb, float alpha = 1.0f);
};

}  // namespace oc
