#pragma once
// The player's traversal, beside the player control layer on the player object: the
// grappling hook with its use counter, gliding with its own camera, the double jump and the
// jump button's look, the ground probe with landing and footstep sounds, and the climb prompt.
// The control layer's StartGlide / EndGlide / StopGrappling and its hook and glide guards
// come here. Nothing here runs while the control layer is disabled (in a vehicle, the plane).
// The hook phases and the glide are movement modes (PlayerMovement): asked for here, set on
// the body there; a mode that another one overrules is cleared here through its ender.
//
// Hook phases: idle (no anchor, no grapplePrep) → aiming (grapplePrep) → thrown (grapplePrep
// and an anchor) → pulling (anchor only) → idle. The throw animation's events ShootHook and
// PullHook move it on; the pull re-aims at the anchor every physics step, never slower than
// minGrappleSpeed, and ends 2 m short of it or on touching something 0.5 s into the pull.
// An anchor at exactly the world origin counts as none.
//
// Distances in metres, speeds in m/s, times in seconds of game time.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Tween.h"
#include "game/player/PlayerParts.h"

namespace oc {
class AudioClip;
}
class ExtraPlayerControl;
class JumpButtonUI;

class ExtraPlayerTraversal : public oc::Component {
    OC_COMPONENT(ExtraPlayerTraversal)
public:
    static constexpr int kTutorialGrappleUses = 2;
    static constexpr int kRewardGrappleUses = 5;
    static constexpr float kAnchorReach = 2;          // the pull ends this close to the anchor
    static constexpr double kContactGrace = 0.5;      // a touch ends the pull only after this
    static constexpr float kMinPullShare = 0.2f;      // of grappleForce, for a pull from close by
    static constexpr float kGroundedDistance = 0.2f;  // on the ground below this
    static constexpr float kGlideHeight = 5;          // glide and fly icon above this
    static constexpr float kGlideLandDistance = 2;
    static constexpr float kGlideLandDelay = 0.5f;
    static constexpr double kDoubleJumpDelay = 0.3;   // after the arming press
    static constexpr double kLandingDelay = 0.1;      // a landing this soon does not disarm
    static constexpr float kProbeRadius = 0.22f;
    static constexpr float kGlideTurnRate = 3;        // radians per second
    static constexpr const char* kVideoGrapple = "video_grapple";

    // Tuning (the player template).
    std::vector<std::string> grappleLayer;
    float minGrappleSpeed = 0;
    float effectiveDistance = 0;
    float grappleForce = 0;
    float grappleSpeedLost = 0;
    int grappleUseCount = 0;
    float glideSpeed = 0;
    float glideFallSpeed = 0;
    std::vector<oc::AudioClip*> runSound;

    // State.
    oc::Vec3 grappleArchonPoint{0, 0, 0};  // zero: no anchor
    bool grapplePrep = false;
    double lastGrappleInput = 0;
    bool gliding = false;
    float groundCheckDelay = kGlideLandDelay;
    bool doubleJumpAvailable = false;
    double lastJumpInput = -1e9;
    float GroundDistance;  // positive infinity when nothing is below
    bool showClimbTut = false;

    // Handed over by the control layer; the movement mode is asked through parts.movement.
    PlayerParts parts;

    // Asks for a rewarded video (callback, placement); the ad facade when not set.
    std::function<void(std::function<void(int)>, const std::string&)> requestVideo;
    // The unlock-all-abilities offer, asked on every attack press; it rate-limits itself.
    // Unset: the HUD's offer (tests replace it).
    std::function<void()> showUnlockSkillNotification;

    ExtraPlayerTraversal();
    static void DeclareFields(oc::Fields<ExtraPlayerTraversal>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnLateUpdate() override;
    void OnCollisionEnter(const oc::Collision& collision) override;

    bool hasAnchor() const { return grappleArchonPoint != oc::Vec3(0); }

    // Input handlers.
    void GrappleInput();
    void AttackInput();
    void JumpInput();
    // The climb button (the interact input) starts a climb while the prompt shows.
    void InteractInput();
    void SendGrappleReward(int status);

    void StartGrapple();
    void ShootHook();
    void PullHook();
    void EndJump();
    void StopGrappling();
    void StartGlide();
    void EndGlide();
    void OnClimb();

private:
    bool Active() const;
    // The clear step is a template argument, so the closure holds only a reference and fits
    // std::function's own room (a member pointer beside it did not: a heap block per hook).
    template <void (ExtraPlayerTraversal::*Clear)()>
    std::function<void()> Ender();
    void ClearHook();
    void ClearGlide();
    bool Climbing() const;
    void ShowHookCount();
    void SetButton(bool hook, bool active);
    JumpButtonUI* JumpButton() const;
    void SetJumpCover(float fill);
    void PlayRunSound();
    void ProbeGround();
    void UpdateJumpButton(float p);
    void UpdateClimbPrompt();
    void GlideStep(float dt);
    void PullStep(float dt);

    bool touched_ = false;
    bool focusing_ = false;
    std::uint32_t grappleMask_ = 0;
    oc::Tween coverTween_;
    std::vector<oc::RaycastHit> scratch_;
};
