/*
 * Converts weapon types to and from names through one table indexed by the enum's value.
 */
#include "game/core/WeaponSkinType.h"

namespace {
// The order must match the enumeration: value 3 reads index 3, "RPG".
constexpr std::array<std::string_view, 6> kNames = {"Pistol", "Rifle", "Shotgun", "RPG", "SniperRifle", "LaserRifle"};
}

std::string_view WeaponSkinTypeName(WeaponSkinType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : std::string_view{};
}

std::optional<WeaponSkinType> WeaponSkinTypeFromName(std::string_view name) {
    // The match is exact, including case: "rpg" finds nothing.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<WeaponSkinType>(i);
    return std::nullopt;
}
