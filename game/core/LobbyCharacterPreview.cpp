/*
 * Passes a tap to the menu as the next pose and shuts canChangePose, which CoolDown reopens after
 * changePoseCD seconds; without a menu it stays open.
 */
#include "game/core/LobbyCharacterPreview.h"

#include "game/core/ClickSound.h"
#include "game/core/MainMenu.h"

OC_REGISTER_COMPONENT(LobbyCharacterPreview)

void LobbyCharacterPreview::OnTap() {
    if (!canChangePose) return;
    MainMenu* menu = MainMenu::Instance();
    if (!menu) return;
    canChangePose = false;
    menu->ChangePose(false);
    ClickSound::PlayClick();
    StartRoutine(CoolDown());
}

oc::Routine LobbyCharacterPreview::CoolDown() {
    co_await oc::WaitSeconds(changePoseCD);
    canChangePose = true;
}
