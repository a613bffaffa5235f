/*
 * Swaps the icon's sprite only when the requested look differs from state.
 */
#include "game/player/JumpButtonUI.h"

#include "engine/ui/Image.h"

OC_REGISTER_COMPONENT(JumpButtonUI)

void JumpButtonUI::DeclareFields(oc::Fields<JumpButtonUI>& f) {
    f.Add("cover", &JumpButtonUI::cover);
    f.Add("icon", &JumpButtonUI::icon);
    f.Add("jumpSprite", &JumpButtonUI::jumpSprite);
    f.Add("flySprite", &JumpButtonUI::flySprite);
    f.Add("state", &JumpButtonUI::state);
}

// A state other than 0 or 1 passes both tests, so the next call sets the sprite either way.
void JumpButtonUI::SwitchIcon(bool jump) {
    if (jump && state != 0) {
        if (icon) icon->sprite = jumpSprite;
        state = 0;
    } else if (!jump && state != 1) {
        if (icon) icon->sprite = flySprite;
        state = 1;
    }
}
