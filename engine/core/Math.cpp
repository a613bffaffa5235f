/*
 * Converts between Euler angles, quaternions and directions, and supplies small helpers for
 * angles, stepping and clamping. Degrees become radians only inside the functions. QuatToEuler and
 * QuatToYaw both go through PitchSine and Yaw, which is what keeps their yaws identical. Several
 * functions test for vectors of almost no length first and return a fixed answer instead of
 * dividing by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oc {

namespace {
float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added; this brings
    // it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// The yaw in radians of a rotation matrix whose pitch sine is sx.
float Yaw(const glm::mat3& m, float sx) {
    auto R = [&](int row, int col) { return m[col][row]; };
    // Within about a quarter degree of straight up or down, yaw and roll turn about the same axis
    // and the usual terms vanish. Yaw then takes the whole turn, and QuatToEuler reports roll as
    // 0.
    return std::abs(sx) < 0.99999f ? std::atan2(R(0, 2), R(2, 2)) : std::atan2(-R(2, 0), R(0, 0));
}
// Rounding can push the element just past 1, where asin would give NaN.
float PitchSine(const glm::mat3& m) { return std::clamp(-m[2][1], -1.0f, 1.0f); }
}  // namespace

Quat EulerToQuat(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // The rightmost factor acts first, so the order of these products sets the order of the turns.
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 QuatToEuler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    const float sx = PitchSine(m);
    const float x = std::asin(sx), y = Yaw(m, sx);
    const float z = std::abs(sx) < 0.99999f ? std::atan2(R(1, 0), R(1, 1)) : 0.0f;
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float QuatToYaw(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    return Wrap360(glm::degrees(Yaw(m, PitchSine(m))));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: kUp,
    // or kForward if forward is itself nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float Angle(const Vec3& a, const Vec3& b) {
    const float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the absolute value picks the shorter way. The dot product
    // is the cosine of half the angle, hence the doubling below.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float u = Angle(a, b);
    return glm::dot(axis, glm::cross(a, b)) < 0 ? -u : u;
}

float WrapAngle(float d) {
    d = Wrap360(d);
    return d > 180.0f ? d - 360.0f : d;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 3 toward 10 by 4 gives 7, then 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < 1e-12f) return target;
    return current + d / len * maxDelta;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    const float len2 = glm::dot(n, n);
    if (len2 < 1e-15f) return v;
    // Dividing by the squared length lets n have any length: v (1,2,0) with n (0,2,0) gives
    // (1,0,0).
    return v - n * (glm::dot(v, n) / len2);
}

Color Color::FromHex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

}  // namespace oc

namespace oc {

int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace oc
