#pragma once
// TweenAnimation: a tween that designers attach to a panel or widget.
//
// Content fields:
//   "property"   what moves: 0 anchored position (from/to x, y), 1 local position (x, y, z),
//                2 position, 3 local Euler angles (degrees), 4 local scale, 5 image fill (x),
//                6 canvas group opacity (x), 7 image colour (r, g, b, a), 8 image alpha (x)
//   "target"     the object that moves (default: this one)
//   "from", "to" [x, y, z, w], read per property; "useFrom" (true): false starts from the
//                value the target has when the tween starts
//   "duration" (1 s), "delay" (0), "ease" (see Ease, 5 out-quad), "loops" (1, -1 forever),
//   "loopType" (0 restart, 1 yoyo), "realTime" (false: game time), "autoPlay" (true: plays
//   from creation), "autoKill" (true: killed once complete), "restartOnEnable" (false)
//
// Control: Restart, PlayForward, PlayBackwards (a tween that never played forward lands on
// its start at once), Rewind, Pause, Play, Complete, Kill. A killed tween is built again by
// the next call, so a panel can always be reopened. onComplete and onRewind are raised when
// the tween reaches its end or, playing backwards, its start.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace oc {

class TweenAnimation : public Component {
    OC_COMPONENT(TweenAnimation)
public:
    enum class Property {
        AnchoredPosition = 0, LocalPosition = 1, Position = 2, LocalEulerAngles = 3, Scale = 4, Fill = 5, Fade = 6,
        Color = 7, Alpha = 8
    };

    Property property = Property::Scale;
    Ref<Object> target;
    Vec4 from{0, 0, 0, 0};
    Vec4 to{1, 1, 1, 1};
    bool useFrom = true;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool autoPlay = true;
    bool autoKill = true;
    bool restartOnEnable = false;

    Event<> onComplete;
    Event<> onRewind;

    static void DeclareFields(Fields<TweenAnimation>& f);
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Restart();
    void PlayForward();
    void PlayBackwards();
    void Rewind();
    void Pause();
    void Play();
    void Complete();
    void Kill();

    void SetAutoPlay(bool on) { autoPlay = on; }
    void SetAutoKill(bool on);
    // The tween (built on first use).
    Tween& tween();
    bool IsPlaying() const { return tween_.IsPlaying(); }

private:
    Tween Build();
    Tween& Ensure();
    Tween tween_;
    bool touched_ = false;   // controlled before its first frame: no auto-play then
    bool wasComplete_ = false;
};

}  // namespace oc
