#pragma once
// The kind of enemy a fight step asks the quest manager for. Stored as an integer; the
// manager's enemy table is keyed by the enumerator's name ("Thug").

#include <optional>
#include <string_view>

enum class MobType { Thug = 0, Police = 1, Boss = 2, VIP = 3 };

inline constexpr MobType kAllMobTypes[] = {MobType::Thug, MobType::Police, MobType::Boss, MobType::VIP};

inline constexpr std::string_view MobTypeName(MobType t) {
    switch (t) {
        case MobType::Thug: return "Thug";
        case MobType::Police: return "Police";
        case MobType::Boss: return "Boss";
        case MobType::VIP: return "VIP";
    }
    return "";
}

inline std::optional<MobType> MobTypeFromName(std::string_view name) {
    for (MobType t : kAllMobTypes)
        if (MobTypeName(t) == name) return t;
    return std::nullopt;
}
