#pragma once
// The minimap camera: it looks straight down on the player from above, turns with the main
// camera, leads ahead in the direction of travel and zooms out with speed. Icons read its zoom
// to keep their size and their orientation.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace oc {
class Camera;
}

class MiniMapCtrl : public oc::Component {
    OC_COMPONENT(MiniMapCtrl)
public:
    float height = 100;           // metres above the player
    float forwardModifier = 0.5f; // share of the extra zoom used to lead ahead
    float maxHeight = 120;        // largest view size (orthographic half-height, metres)
    float minHeight = 40;         // smallest view size; icons have scale 1 there
    float maxDelta = 30;          // metres per second at which the view reaches maxHeight
    float heightChangeSpeed = 40; // metres per second the view size follows its target
    float deltaBuffer = 5;        // metres per second added before the zoom computation
    oc::Vec3 delta{0, 0, 0};
    oc::Vec3 lastPos{0, 0, 0};
    oc::Ref<oc::Camera> minimapCam;
    oc::Ref<oc::Camera> mainCam;
    oc::Ref<oc::Object> target;

    static void DeclareFields(oc::Fields<MiniMapCtrl>& f);
    // The one minimap: registered at creation, else searched in the scene.
    static MiniMapCtrl* Instance();

    float CurrentSize() const;
    float CurrentScale() const { return minHeight > 0 ? CurrentSize() / minHeight : 1.0f; }
    // The minimap camera's yaw in degrees.
    float MMapRotation() const;

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
};
