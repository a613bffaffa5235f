/*
 * Swaps an image's sprite between two icons and replays a tween, each on request from outside.
 */
#include "game/player/AttackButtonUI.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(AttackButtonUI)

void AttackButtonUI::DeclareFields(oc::Fields<AttackButtonUI>& f) {
    f.Add("display", &AttackButtonUI::display);
    f.Add("rangedIcon", &AttackButtonUI::rangedIcon);
    f.Add("meleeIcon", &AttackButtonUI::meleeIcon);
    f.Add("anim", &AttackButtonUI::anim);
}

void AttackButtonUI::Switch(bool isMelee) {
    // A null icon is assigned as it is, leaving the image without a sprite.
    if (display) display->sprite = isMelee ? meleeIcon : rangedIcon;
}

void AttackButtonUI::Active() {
    if (anim) anim->Restart();
}
