#pragma once
// A continuous stand-still point that heals the player for money: every trigger while the
// player stands inside costs `cost` and heals `healAmount`, as long as the player can pay and
// is hurt; otherwise its sound and effect stop.

#include "game/core/EventPointBase.h"

namespace oc {
class AudioSource;
}

class HealPoint : public EventPointBase {
    OC_COMPONENT(HealPoint)
public:
    int healAmount = 5;   // health per trigger
    int cost = 10;        // money per trigger
    oc::Ref<oc::AudioSource> audioSource;  // found at start
    oc::Ref<oc::Object> healEffect;        // may be unset

    static void DeclareFields(oc::Fields<HealPoint>& f);

    void OnStart() override;
    void OnDestroy() override;
    void Active() override;
    void Deactivate() override;

private:
    void OnPrefChanged(const std::string& name, int value);
    void StopHealing();
};
