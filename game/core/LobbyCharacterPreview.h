#pragma once
// The tap area of the lobby's main stand: a tap changes the main character's pose, at most
// once per changePoseCD seconds of game time.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class LobbyCharacterPreview : public oc::Component {
    OC_COMPONENT(LobbyCharacterPreview)
public:
    float changePoseCD = 0.3f;  // seconds of game time
    bool canChangePose = true;

    static void DeclareFields(oc::Fields<LobbyCharacterPreview>& f) {
        f.Add("changePoseCD", &LobbyCharacterPreview::changePoseCD);
    }

    // The menu found a tap (not over UI) on this area.
    void OnTap();

private:
    oc::Routine CoolDown();
};
