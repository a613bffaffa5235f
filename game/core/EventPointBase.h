#pragma once
// A place in the city where the player stands still to trigger something (healing, travel,
// the shop). A one-shot point fills its progress ring while the player stays and triggers once
// the ring is full; it triggers again only after the player has left and reactiveDelay has
// passed. Leaving early drains the ring at the speed it filled; entering always starts from 0.
// A continuous point triggers every activateFrequency seconds while the player stays.
// There is no filter on who enters: the trigger volume's layers must let only the player in.
// All times are game seconds.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class AudioClip;
class Image;
class TweenAnimation;
}  // namespace oc
class OpenCloseAnim;

class EventPointBase : public oc::Component {
    OC_COMPONENT(EventPointBase)
public:
    float reactiveDelay = 0.5f;   // after a one-shot trigger, wait this long after leaving
    float timeToActive = 1;       // stay this long for a one-shot trigger
    bool isContinuous = false;    // trigger repeatedly while inside instead of once
    float activateFrequency = 0.1f;
    oc::Ref<OpenCloseAnim> infoPanel;           // may be unset
    oc::AudioClip* popUpAudio = nullptr;        // played on entering
    oc::Ref<oc::Image> progressDisplay;         // may be unset
    oc::Ref<oc::TweenAnimation> progressBackground;  // the ring's show animation; may be unset
    float activateCD = 0;
    float currentTime = 0;
    bool canActivate = true;
    bool activating = false;

    static void DeclareFields(oc::Fields<EventPointBase>& f);

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(oc::Collider& other) override;
    void OnTriggerStay(oc::Collider& other) override;
    void OnTriggerExit(oc::Collider& other) override;

    // The player left: closes the panel, re-arms a point that triggered, saves the profile.
    virtual void Deactivate();
    // The point's effect; nothing here.
    virtual void Active() {}

protected:
    oc::Routine Reenable();
};
