/*
 * Gives a side stand its character and a random pose, and turns a tap into opening the character
 * screen on that character's ID.
 */
#include "game/core/LobbySubCharacter.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/MainMenu.h"
#include "game/progression/CharacterSelectionUI.h"

OC_REGISTER_COMPONENT(LobbySubCharacter)

void LobbySubCharacter::SetUp(const CharacterModelInfo& target) {
    stand.Show(target, transform(), 0);
    ChangePose();
}

void LobbySubCharacter::ChangePose() {
    MainMenu* menu = MainMenu::Instance();
    const int total = menu ? menu->totalPose : 5;
    // Range leaves out its upper bound: a total of 5 gives 1 to 4, and a total of 1 falls back to
    // pose 0.
    stand.SetPose(total > 1 ? engine().random().Range(1, total) : 0);
}

void LobbySubCharacter::OnTap() {
    MainMenu* menu = MainMenu::Instance();
    if (!menu || !menu->CharacterSelectionUI || !currentModel()) return;
    menu->CharacterSelectionUI->Open(currentModel()->itemInfo.ID);
}
