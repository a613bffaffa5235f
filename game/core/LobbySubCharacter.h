#pragma once
// A side stand of the lobby: it shows one character in a random pose other than the first;
// a tap on it opens the character screen on that character.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/LobbyModelStand.h"

class CharacterModelInfo;

class LobbySubCharacter : public oc::Component {
    OC_COMPONENT(LobbySubCharacter)
public:
    LobbyModelStand stand;

    static void DeclareFields(oc::Fields<LobbySubCharacter>&) {}

    CharacterModelInfo* currentModel() const { return stand.currentModel.get(); }
    // Puts target on this stand, then ChangePose.
    void SetUp(const CharacterModelInfo& target);
    // A uniform pose 1 .. totalPose-1 (the menu's count).
    void ChangePose();
    // The menu found a tap (not over UI) on this stand.
    void OnTap();
};
