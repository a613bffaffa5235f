#pragma once
// StateMachineController: runs an AIBehaviour on the AIController of the same object.
//
// Transitions are checked every thinkInterval seconds of game time; actions re-plan their
// paths every repathInterval seconds (chasing) or when they arrive (wandering). Changing the
// behaviour or calling Restart begins again in the behaviour's start state. A dead, disabled
// or knocked-down character does nothing.

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/character/AIBehaviour.h"
#include "platform/character/AIController.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/ShooterWeapon.h"

namespace oc {


class StateMachineController : public Component {
    OC_COMPONENT(StateMachineController)
public:
    Ref<AIController> ai;              // the same object's when not set
    float thinkInterval = 0.2f;        // seconds

private:
    // Read by every frame with the two fields above: kept next to them.
    AIAction action_ = AIAction::Idle;
    const AIBehaviour::State* current_ = nullptr;
    double nextThink_ = 0;

public:
    AIBehaviour* behaviour = nullptr;  // asset name in content
    float repathInterval = 0.5f;       // seconds
    float gunReloadTime = 1.5f;        // an AI gun refills itself after this long empty

    Event<const std::string&> onStateChanged;

    const std::string& currentState() const { return state_; }
    void SetBehaviour(AIBehaviour* b);
    void Restart();
    // Moves to the named state now (content errors are logged and ignored).
    void ChangeState(const std::string& name);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void DeclareFields(Fields<StateMachineController>& f) {
        f.Add("behaviour", &StateMachineController::behaviour);
        f.Add("ai", &StateMachineController::ai);
        f.Add("thinkInterval", &StateMachineController::thinkInterval);
        f.Add("repathInterval", &StateMachineController::repathInterval);
        f.Add("gunReloadTime", &StateMachineController::gunReloadTime);
    }

private:
    bool Holds(const AIBehaviour::Transition& t);
    void EnterAction();
    void RunAction(float dt);
    Object* FindTagged(float radius);
    Vec3 AimPoint(const Object& target) const;

    std::string state_;
    double enteredAt_ = 0, nextRepath_ = 0, gunEmptySince_ = -1;
    bool damaged_ = false;
    int patrolIndex_ = 0;
    Ref<MeleeAttack> melee_;
    Ref<ShooterWeapon> gun_;
    EventToken damageToken_ = 0;
    static constexpr std::size_t kCandidatePlaces = 16;
    std::vector<Ref<Object>> candidates_;  // objects with the target tag, refreshed now and then
    double candidatesAt_ = -1e9;
    std::string candidatesTag_;
};

}  // namespace oc
