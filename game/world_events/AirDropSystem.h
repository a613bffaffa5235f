#pragma once
// The arrival: when a game scene starts the player hangs under a plane crossing the flight
// area, is dropped in slow motion as soon as no pop-up is showing, glides down and is handed a
// Race mission. On a profile that has not seen it, a short tour of the minimap and the jump
// button follows (the stage stays paused until the tutorial panel is dismissed).
//
// The flight area is the rectangle from this object's origin to (boxSize.x, 0, boxSize.y) in
// its local space; the plane flies in that space (it is made a child of this object).
//
// skipFlight (or the engine switch kSkipAllFlights, for test harnesses and tools that need the
// player on foot at the spawn from the first frame) leaves the stage as it starts: no flight,
// mission or tour.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace oc {
class AudioClip;
class Button;
}  // namespace oc
class IStagePlayer;

class AirDropSystem : public oc::Component {
    OC_COMPONENT(AirDropSystem)
public:
    static constexpr const char* kTutorialKey = "TutorialShown";
    static constexpr float kHangDepth = 10;        // metres under the plane
    static constexpr double kFlightSeconds = 60;   // to the corner, when nobody drops
    static constexpr float kFlyAwayDistance = 1000;
    static constexpr double kFlyAwaySeconds = 25;
    static constexpr double kDropTimeScale = 0.35;
    static constexpr float kFarClip = 200;

    oc::Vec2 boxSize{200, 200};
    oc::Ref<oc::Object> plane;
    oc::AudioClip* flightSound = nullptr;
    bool canDrop = false;
    oc::Ref<oc::Object> camPos;      // where the scripted camera watches the flight from
    oc::Ref<oc::Object> lastTarget;  // the scripted camera's target before the flight
    oc::Ref<oc::Button> tutorialPanel;  // its parent object is the panel shown
    oc::Vec3 endPoint{0, 0, 0};
    float midAngle = 45;
    bool skipFlight = false;

    // With this in EngineConfig::switches every AirDropSystem of that engine skips its flight.
    static constexpr const char* kSkipAllFlights = "skipAllFlights";

    static void DeclareFields(oc::Fields<AirDropSystem>& f);

    void OnStart() override;
    void OnDestroy() override;

    // Lets the player go (once); the plane flies on and away.
    void Drop();

    // The plane's start on the path toward corner b (0..3) at angle a (degrees, 30..60) off the
    // corner's side and fraction u (0.1..0.9) of the way to the far edge; sets endPoint.
    oc::Vec3 PathStart(int a, int b, float u);

private:
    IStagePlayer* Player() const;
    oc::Routine SetUpAtEndOfFrame();
    void SetUpFlight();
    void StartFlight();
    oc::Routine DropRoutine();
    oc::Routine ResetMusicLater();
};
