#pragma once
// The attack button's look: a ranged or a melee icon, and a small tween played on a strike.
// Bound to events on the HUD template; the game logic does not call it.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Image;
class Sprite;
class TweenAnimation;
}  // namespace oc

class AttackButtonUI : public oc::Component {
    OC_COMPONENT(AttackButtonUI)
public:
    oc::Ref<oc::Image> display;
    oc::Sprite* rangedIcon = nullptr;
    oc::Sprite* meleeIcon = nullptr;
    oc::Ref<oc::TweenAnimation> anim;

    static void DeclareFields(oc::Fields<AttackButtonUI>& f);

    void Switch(bool isMelee);
    // Plays the strike tween from its start.
    void Active();
};
