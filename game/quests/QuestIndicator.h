#pragma once
// A target marker: it hangs over an enemy or a vehicle, keeps world-aligned whatever its target
// does, shows on the minimap (pinned to the minimap's edge in the target's direction when the
// target is off it) and shows the distance to the player. The pinning and the distance are
// refreshed every UpdateFrequency seconds of game time, not every frame.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Image;
class Label;
class Sprite;
}  // namespace oc

class QuestIndicator : public oc::Component {
    OC_COMPONENT(QuestIndicator)
public:
    // Metres inside the minimap's view size at which an off-map icon is pinned.
    static constexpr float kEdgeMargin = 5;

    float UpdateFrequency = 0.03f;  // game seconds
    float UpdateCD = 0;
    oc::Ref<oc::Object> miniMapIcon;  // the minimap icon
    oc::Ref<oc::Object> indicator;    // the in-world marker
    oc::Ref<oc::Image> icon;          // picture on the minimap icon
    oc::Ref<oc::Image> worldIcon;     // picture on the in-world marker
    oc::Ref<oc::Label> distanceDisplay;  // may be absent

    static void DeclareFields(oc::Fields<QuestIndicator>& f);

    // Puts the marker on target (as its child, at its pose); over a target with a collider
    // the in-world marker stands above it by the collider's height plus max(a quarter of it, 1 m).
    void SetUp(oc::Object& target);
    // The minimap icon's picture and its scale × multiplier; the in-world marker's picture.
    void SetIcon(oc::Sprite* sprite, float multiplier);

    void OnLateUpdate() override;
    void Refresh();
};
