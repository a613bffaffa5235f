#pragma once
// The HUD reticle of aim and hook modes. Its parent rectangle is the lock zone: only targets
// whose screen position lies inside it can be locked.
//
// While shown it searches every 0.1 s of game time: a box of half-size lockOnBox cast from
// the camera along its forward direction up to `range` (against lockOnLayerMask) gives the
// candidates, in the order the cast returns them; a candidate must be a targetable itself,
// seen from the camera (as for the target detector), in front of the camera and inside the
// zone; the one nearest to centerPoint in pixels wins (ties keep the earlier). In hook or
// scope mode (the shooter reticle hidden) a lock is kept for ten searches (1 s) before the
// next search. In ordinary aim mode the reticle follows the locked target every frame while
// it stays in the zone and on the layer "Enemy", and drops the lock otherwise.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routines/Routine.h"

namespace oc {
class Camera;
class Image;
class RectTransform;
class TweenAnimation;
}  // namespace oc

class CrossHair : public oc::Component {
    OC_COMPONENT(CrossHair)
public:
    static constexpr double kSearchInterval = 0.1;  // seconds of game time
    static constexpr int kLockTicks = 10;           // searches a hook or scope lock is kept
    static constexpr float kVisibilityRange = 1000; // metres

    oc::Vec2 centerPoint{0, 0};   // pixels; the screen centre, set at start
    // Half-size of the search box; the screen's pixel values are used as metres.
    oc::Vec3 lockOnBox{0, 0, 2};  // (screen width / 4, screen height / 4, 2), set at start
    float range = 75;             // metres
    std::vector<std::string> lockOnLayerMask;    // layer names searched for targets
    std::vector<std::string> obstacleLayerMask;  // layer names that can hide a target
    std::vector<std::string> targetTags;
    oc::Ref<oc::Object> currentLockTarget;       // the locked lock-on point
    oc::Ref<oc::RectTransform> rectTransform;    // the reticle (own)
    oc::Ref<oc::RectTransform> targetLockZone;   // the parent's
    oc::Ref<oc::Object> hookCrossHair;
    oc::Ref<oc::TweenAnimation> shooterCrossHair;  // its tween is the recoil kick
    oc::Ref<oc::Image> shooterSRBackground;        // the sniper scope overlay
    oc::Ref<oc::Camera> mainCam;

    static void DeclareFields(oc::Fields<CrossHair>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnLateUpdate() override;

    // Shows the reticle at the centre: the hook reticle (isHook), the scope (isSniper) or the
    // shooter reticle.
    void Show(bool isHook, bool isSniper);
    void Close();
    void Recoil();

    // One search tick (the routine runs it every 0.1 s while shown).
    void SearchTick();

private:
    oc::Routine SearchLoop();
    bool ShooterShowing() const;
    bool IsBlocked(const oc::Vec3& point) const;
    bool InZone(const oc::Vec3& screen) const;
    void Centre();
    void Refresh();
    int lockTicks_ = 0;
    std::uint32_t lockOnMask_ = 0, obstacleMask_ = 0;
    int enemyLayer_ = -1;
    std::vector<oc::RaycastHit> hits_;
};
