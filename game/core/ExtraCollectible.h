#pragma once
// A pick-up lying in the city or dropped by a defeated enemy (templates labelled
// "Collectible"). The pick-up trigger on the same object reports the player; each kind gives
// its reward on every player-enter, and the effect and sound play when the trigger may
// interact. Anything but a Premium collectible vanishes after stayAlive seconds.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace oc {
class AudioClip;
class PickUpTrigger;
}  // namespace oc

class ExtraCollectible : public oc::Component {
    OC_COMPONENT(ExtraCollectible)
public:
    enum class DropType : int { Ammo = 0, Common = 1, Premium = 2, Weapon = 3, Healing = 4 };

    float stayAlive = 60;  // seconds a collectible that is not Premium lies before it vanishes
    DropType type = DropType::Common;
    oc::AudioClip* pickUpAudio = nullptr;
    oc::Ref<oc::PickUpTrigger> action;  // found at start

    static void DeclareFields(oc::Fields<ExtraCollectible>& f);

    static constexpr float kJumpHeight = 2;      // metres
    static constexpr double kJumpSeconds = 0.6;

    void OnStart() override;
    // One hop to a world point (enemies dropping loot).
    void JumpTo(const oc::Vec3& position);
    void OnDestroy() override;
    // The player picked it up: the pick-up effect on the player and the sound.
    virtual void Active(oc::Object* player);
    virtual void ResetInteraction(oc::Object* player);

private:
    oc::Routine CleanUp();
};
