#pragma once
// The target detector: a trigger volume on a child of the player, active while the player
// is not aiming. It lists the lock-on points of the targetables inside it and, every 0.1 s
// of game time, marks with the lock-on marker the one nearest to the player among those on
// the layer "Enemy" that the main camera can see (ties keep the earlier entry).
//
// A target is seen when the ray from the camera towards it (up to 1000 m, against
// obstacleLayerMask) hits nothing, or first hits an object whose tag is in targetTags.
// Disabling the detector (the player aims, or sits in a vehicle) empties the list and hides
// the marker; enabling it again (object or component) collects what is inside anew.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Camera;
}

class TargetDetector : public oc::Component {
    OC_COMPONENT(TargetDetector)
public:
    static constexpr double kSelectionInterval = 0.1;  // seconds of game time
    static constexpr float kVisibilityRange = 1000;    // metres
    // Room for the targets of a crowded fight, made with the detector, so one more coming in
    // does not grow the list mid-play.
    static constexpr std::size_t kTargetRoom = 32;

    // Lock-on points of the targetables inside the trigger, in the order they came in.
    std::vector<oc::Ref<oc::Object>> targetList;
    // Layer names whose colliders can hide a target from the camera.
    std::vector<std::string> obstacleLayerMask;
    std::vector<std::string> targetTags;
    oc::Ref<oc::Camera> mainCam;

    TargetDetector() { targetList.reserve(kTargetRoom); }

    static void DeclareFields(oc::Fields<TargetDetector>& f);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(oc::Collider& other) override;
    void OnTriggerExit(oc::Collider& other) override;

    // One selection pass (the routine runs it every 0.1 s).
    void SelectTarget();

private:
    oc::Routine SelectionLoop();
    bool IsVisible(const oc::Object& point) const;
    oc::Vec3 PlayerPosition() const;
    std::uint32_t obstacleMask_ = 0;
    int enemyLayer_ = -1;
};
