#pragma once
// The side stands of the menu's lobby: each shows a character of the registry drawn at
// random, never the profile's chosen one and never the same one twice. The group hides
// itself at creation; the menu activates it.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class LobbySubCharacter;

class LobbyCharacterRandom : public oc::Component {
    OC_COMPONENT(LobbyCharacterRandom)
public:
    // Found among the children at creation, in hierarchy order.
    std::vector<oc::Ref<LobbySubCharacter>> subCharacters;

    static void DeclareFields(oc::Fields<LobbyCharacterRandom>&) {}

    void OnCreate() override;
    // Shows the group and draws a character for every stand. A stand for which no character
    // is left (a registry too small) is hidden.
    void Activate();
    void Deactivate();
};
