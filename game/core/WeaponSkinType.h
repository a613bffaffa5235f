#pragma once
// The weapon kinds that carry a skin. Stored as int in content; the save file names them.

#include <array>
#include <optional>
#include <string_view>

enum class WeaponSkinType : int {
    Pistol = 0,
    Rifle = 1,
    Shotgun = 2,
    RPG = 3,
    SniperRifle = 4,
    LaserRifle = 5,
};

inline constexpr std::array<WeaponSkinType, 6> kAllWeaponSkinTypes = {
    WeaponSkinType::Pistol, WeaponSkinType::Rifle,       WeaponSkinType::Shotgun,
    WeaponSkinType::RPG,    WeaponSkinType::SniperRifle, WeaponSkinType::LaserRifle,
};

// "Pistol" ... "LaserRifle"; "" for a value outside the enumeration.
std::string_view WeaponSkinTypeName(WeaponSkinType type);
// The type of that name, or nothing.
std::optional<WeaponSkinType> WeaponSkinTypeFromName(std::string_view name);
