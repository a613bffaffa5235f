#pragma once
// The category of a quest line. Stored as an integer; content maps keyed by category use the
// enumerator's name ("Race").

#include <optional>
#include <string_view>

enum class QuestType { Race = 0, Heist = 1, Fight = 2, Boss = 3 };

inline constexpr QuestType kAllQuestTypes[] = {QuestType::Race, QuestType::Heist, QuestType::Fight, QuestType::Boss};

inline constexpr std::string_view QuestTypeName(QuestType t) {
    switch (t) {
        case QuestType::Race: return "Race";
        case QuestType::Heist: return "Heist";
        case QuestType::Fight: return "Fight";
        case QuestType::Boss: return "Boss";
    }
    return "";
}

inline std::optional<QuestType> QuestTypeFromName(std::string_view name) {
    for (QuestType t : kAllQuestTypes)
        if (QuestTypeName(t) == name) return t;
    return std::nullopt;
}
