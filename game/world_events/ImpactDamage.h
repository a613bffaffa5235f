#pragma once
// The harm of a disaster effect (a lightning bolt, a meteor impact): each time the pooled
// effect is shown it waits `delay` seconds of game time (at least to the next frame, so that
// it is in place), then hurts every damage receiver within `radius` metres once, knocks
// characters down, and pushes rigid bodies away from its centre. Allocates nothing.

#include <array>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class IDamageReceiver;
}

class ImpactDamage : public oc::Component {
    OC_COMPONENT(ImpactDamage)
public:
    static constexpr int kMaxHits = 32;

    int damage = 20;                  // health points
    float radius = 3;                 // metres
    float delay = 0;                  // seconds of game time after showing
    float push = 10;                  // push at the centre (velocity change of loose bodies, m/s)
    float senselessTime = 1.5f;       // seconds a character knocked down stays down
    std::vector<std::string> hitLayers;  // empty: every layer

    static void DeclareFields(oc::Fields<ImpactDamage>& f);

    void OnEnable() override;
    // Hurts what is in reach now; how many receivers were hurt.
    int Hit();

private:
    oc::Routine HitLater();
    std::uint32_t Mask();
    // Scratch for one hit, made once; read only inside Hit.
    std::array<oc::Collider*, kMaxHits> found_{};
    std::array<oc::IDamageReceiver*, kMaxHits> hurt_{};
    std::uint32_t mask_ = 0;
    bool maskReady_ = false;
};
