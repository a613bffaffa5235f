#pragma once
// The player's four special abilities, each on its own HUD button and input event:
//   1 gunhead     the weapon in the head fires by itself at the aim point for shootingTime
//   2 leap        a dash through the air to the target and a slam on landing
//   3 laser       a beam from the head, 25 damage per frame on what it rests on, for 3 s
//   4 power shot  an energy projectile from the right hand at the "ExecutePowerShot" event
// Each has a use counter. A press with uses left spends one and runs the ability; a press
// with none asks for a rewarded video that refills that counter to 3. UnlockAllSkill refills
// all four. The counters are not saved: each game scene starts from the template (2 each
// before the tutorial was shown).
//
// The aim point: a ray from the main camera through the cross-hair (or from the head towards
// the lock-on indicator while that shows), 100 m long, stopped by what it hits on
// laserHitLayer.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routines/Routine.h"
#include "game/player/PlayerParts.h"

namespace oc {
class Camera;
class ControllerInput;
class Rigidbody;
class ShooterWeapon;
class Transform;
}  // namespace oc
class AbilityButtonUI;
class CrossHair;
class ExtraPlayerControl;
class LaserPosition;
class ParticleElement;

class ExtraCharacterSkill : public oc::Component {
    OC_COMPONENT(ExtraCharacterSkill)
public:
    static constexpr int kRefillUses = 3;
    static constexpr int kTutorialUses = 2;
    static constexpr float kAimDistance = 100;        // metres
    static constexpr double kLaserSeconds = 3;
    static constexpr int kLaserDamage = 25;           // per frame
    static constexpr float kVirtualTargetDistance = 75;  // metres
    static constexpr double kLeapTimeLimit = 1.5;     // seconds
    static constexpr double kLeapCloseTime = 0.15;    // seconds, once within kLeapCloseDistance
    static constexpr float kLeapCloseDistance = 8;    // metres
    static constexpr float kLeapEngageSpeed = 45;
    static constexpr float kLeapSpeedFactor = 75;     // velocity = factor × engage × frame time
    static constexpr double kSlamSeconds = 0.2;
    static constexpr double kPushDelay = 0.01;        // seconds before the power shot is pushed
    static constexpr const char* kVideoAbility1 = "video_ability";
    static constexpr const char* kVideoAbility2 = "video_ability2";
    static constexpr const char* kVideoAbility3 = "video_ability3";
    static constexpr const char* kVideoAbility4 = "video_ability4";

    int ability1UseCount = 0, ability2UseCount = 0, ability3UseCount = 0, ability4UseCount = 0;
    float shootingTime = 8;             // seconds the gunhead fires
    double timeToUseAbility = 0;        // game time the current gunhead period ends
    oc::Vec3 targetPos{0, 0, 0};
    std::vector<std::string> laserHitLayer;  // what the aim, the laser and the power shot hit
    float headAngleAdjust = 0;          // degrees of pitch taken off the head while it fires
    oc::Ref<oc::ShooterWeapon> gunhead;
    oc::Ref<oc::Object> head;
    oc::Ref<ParticleElement> laserImpactPf;
    oc::Ref<ParticleElement> laserImpact;
    oc::RoutineHandle laserRoutine;
    std::vector<oc::Ref<LaserPosition>> laserPositions;
    oc::Ref<oc::Object> energyProjectile;  // projectile template
    int powerShotDamage = 500;
    float powerShotSpeed = 50;          // m/s
    oc::Ref<oc::Object> virtualTarget;

    // Handed over by the control layer; the leap is a movement mode asked through it.
    PlayerParts parts;

    // Asks for a rewarded video (placement, callback); the ad facade when not set.
    std::function<void(std::function<void(int)>, const std::string&)> requestVideo;

    static void DeclareFields(oc::Fields<ExtraCharacterSkill>& f);

    void OnStart() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    // Raised at most forward: the head stays turned until the latest time asked.
    double TimeToRotateHead() const { return timeToRotateHead_; }
    void SetTimeToRotateHead(double t) {
        if (t > timeToRotateHead_) timeToRotateHead_ = t;
    }

    void ActivateGunheadAbility();
    void StartLeap();
    void ProcessLaser(bool status);
    void StartPowerShot();
    void ExecutePowerShot(const std::string& eventName);
    void SendAbility1Reward(int status);
    void SendLeapReward(int status);
    void SendLaserReward(int status);
    void SendPowerShotReward(int status);
    void UnlockAllSkill();
    void RefreshAllDisplay();
    void EndLaser();

    bool laserRunning() const { return IsRoutineRunning(laserRoutine); }
    bool gunheadFiring() const;
    // The head bone of the current body, found again when the cached one is gone.
    oc::Transform* Head();
    // Where the cross-hair sits on the screen (pixels); the screen centre without one.
    static oc::Vec2 CrossHairScreenPoint(const CrossHair* crosshair);

private:
    bool OnFoot() const;
    // The aim point; with cast, stopped by the first hit on laserHitLayer (written to hit).
    oc::Vec3 AimPoint(bool cast, oc::RaycastHit* hit = nullptr);
    AbilityButtonUI* Button(int number) const;
    void UpdateButton(int number, int count);
    void RequestVideo(const char* placement, void (ExtraCharacterSkill::*reward)(int));
    oc::ShooterWeapon* Gunhead();
    void TurnHead(const oc::Vec3& at);
    oc::Transform* LeapTarget();
    oc::Routine RegisterPowerShotEvent();
    oc::Routine Leap(oc::Ref<oc::Object> target);
    oc::Routine Laser();
    oc::Routine PushProjectile(oc::Ref<oc::Object> projectile, oc::Vec3 velocity);

    double timeToRotateHead_ = -1;
    oc::RoutineHandle leap_;
    std::uint32_t laserMask_ = 0;
    std::vector<oc::RaycastHit> scratch_;
};
