#pragma once
// The owner of a game stage's lifecycle, one per stage scene. It takes the class-wide
// instance at creation; HaveInstance reads false once its scene is gone (in the menu), which
// is how the profile tells whether it is inside a stage.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IStagePlayer.h"

class ExtraStageManager : public oc::Component {
    OC_COMPONENT(ExtraStageManager)
public:
    // Set by the player at its creation.
    oc::Ref<IStagePlayer> player;

    // The current stage manager; when none was set, the first one in the loaded scene
    // (remembered), or null.
    static ExtraStageManager* Instance();
    // Whether a live stage manager exists; never searches or creates.
    static bool HaveInstance();

    void OnCreate() override;
};
