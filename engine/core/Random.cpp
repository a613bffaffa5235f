/*
 * Derives integers, floats and points from raw 32-bit generator words. Draws share one generator
 * state, so adding or dropping a call shifts the results that follow.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace oc {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps the draw unbiased.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do { r = NextU32(); } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float Random::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * Value());
}

glm::vec2 Random::InsideUnitCircle() {
    const double angle = Value() * 6.283185307179586;
    // The square root evens out the area: a quarter of the points fall within half the radius.
    const double radius = std::sqrt(static_cast<double>(Value()));
    return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)};
}

glm::vec3 Random::OnUnitSphere() {
    const double z = Range(-1.0f, 1.0f);
    const double angle = Value() * 6.283185307179586;
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
}

glm::vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
    // 0.5.
    return OnUnitSphere() * static_cast<float>(std::cbrt(static_cast<double>(Value())));
}

}  // namespace oc
