#pragma once
// AIBehaviour: a state machine for AI characters, written in content
// (content/data/character/ai_behaviours.json). Each state runs one action and lists the
// transitions checked, in order, while it runs; the first whose condition holds moves the
// machine to its target state.
//
// Actions: "Idle", "Wander" (random walk along the waypoint area), "Patrol" (the waypoints
// in order), "Flee" (run from the danger: the last attacker, else the target), "Chase" (run
// to the target), "MeleeAttack", "GunAttack" (stand, face the target and attack it).
// Conditions (value in metres or seconds): "TargetInSight" (a living object tagged
// targetTag within value becomes the target), "TargetInRange", "TargetOutOfRange", "NoTarget",
// "TargetDead", "Damaged" (since the state began; the attacker becomes the danger and, when
// tagged targetTag, the target), "SafeFromDanger" (farther than value from the danger, or no
// danger), "Arrived", "TimeInState".

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace oc {

enum class AIAction { Idle, Wander, Patrol, Flee, Chase, MeleeAttack, GunAttack, Invalid };
enum class AICondition {
    TargetInSight, TargetInRange, TargetOutOfRange, NoTarget, TargetDead, Damaged, SafeFromDanger, Arrived,
    TimeInState, Invalid
};

AIAction ParseAIAction(const std::string& s);
AICondition ParseAICondition(const std::string& s);

class AIBehaviour : public DataAsset {
    OC_ASSET(AIBehaviour)
public:
    struct Transition {
        std::string condition;
        float value = 0;
        std::string to;
        static void DeclareFields(Fields<Transition>& f) {
            f.Add("condition", &Transition::condition);
            f.Add("value", &Transition::value);
            f.Add("to", &Transition::to);
        }
    };
    struct State {
        std::string name;
        std::string action = "Idle";
        bool run = false;           // run speed instead of walk speed
        float fleeDistance = 20;    // metres, Flee
        std::vector<Transition> transitions;
        static void DeclareFields(Fields<State>& f) {
            f.Add("name", &State::name);
            f.Add("action", &State::action);
            f.Add("run", &State::run);
            f.Add("fleeDistance", &State::fleeDistance);
            f.Add("transitions", &State::transitions);
        }
    };

    std::string startState;
    std::string targetTag = "Player";
    std::vector<State> states;

    const State* FindState(const std::string& name) const;
    // Problems in the machine (unknown action, condition or state), one text each.
    std::vector<std::string> Validate() const;

    static void DeclareFields(Fields<AIBehaviour>& f) {
        f.Add("startState", &AIBehaviour::startState);
        f.Add("targetTag", &AIBehaviour::targetTag);
        f.Add("states", &AIBehaviour::states);
    }
};

}  // namespace oc
