/*
 * Turns the action and condition names written in content into enum values and checks a state
 * machine for broken names. Both parsers search a fixed table and return Invalid for a name not in
 * it, which Validate relies on to report mistakes.
 */
#include "platform/character/AIBehaviour.h"

#include <array>
#include <utility>

namespace oc {

OC_REGISTER_ASSET(AIBehaviour)

namespace {
// A new action needs a row here and a matching array size: a spare slot would hold a null name,
// which the string comparison cannot take.
constexpr std::array<std::pair<const char*, AIAction>, 7> kActions{{
    {"Idle", AIAction::Idle}, {"Wander", AIAction::Wander}, {"Patrol", AIAction::Patrol}, {"Flee", AIAction::Flee},
    {"Chase", AIAction::Chase}, {"MeleeAttack", AIAction::MeleeAttack}, {"GunAttack", AIAction::GunAttack}}};
constexpr std::array<std::pair<const char*, AICondition>, 9> kConditions{{
    {"TargetInSight", AICondition::TargetInSight}, {"TargetInRange", AICondition::TargetInRange},
    {"TargetOutOfRange", AICondition::TargetOutOfRange}, {"NoTarget", AICondition::NoTarget},
    {"TargetDead", AICondition::TargetDead}, {"Damaged", AICondition::Damaged},
    {"SafeFromDanger", AICondition::SafeFromDanger}, {"Arrived", AICondition::Arrived},
    {"TimeInState", AICondition::TimeInState}}};
}  // namespace

AIAction ParseAIAction(const std::string& s) {
    // The match is exact and case-sensitive, so "idle" gives Invalid.
    for (auto& [n, a] : kActions)
        if (s == n) return a;
    return AIAction::Invalid;
}

AICondition ParseAICondition(const std::string& s) {
    for (auto& [n, c] : kConditions)
        if (s == n) return c;
    return AICondition::Invalid;
}

// With duplicate names the first state wins. The pointer goes into the states vector, so it lasts
// only until that vector changes.
const AIBehaviour::State* AIBehaviour::FindState(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

// Checking continues after a problem, so one pass reports everything: a transition with both a
// misspelled condition and a missing target adds two texts. An empty machine still reports its
// start state.
std::vector<std::string> AIBehaviour::Validate() const {
    std::vector<std::string> out;
    if (!FindState(startState)) out.push_back("start state \"" + startState + "\" does not exist");
    for (const auto& s : states) {
        if (ParseAIAction(s.action) == AIAction::Invalid)
            out.push_back("state \"" + s.name + "\": unknown action \"" + s.action + "\"");
        for (const auto& t : s.transitions) {
            if (ParseAICondition(t.condition) == AICondition::Invalid)
                out.push_back("state \"" + s.name + "\": unknown condition \"" + t.condition + "\"");
            if (!FindState(t.to)) out.push_back("state \"" + s.name + "\": no state \"" + t.to + "\" to go to");
        }
    }
    return out;
}

}  // namespace oc
