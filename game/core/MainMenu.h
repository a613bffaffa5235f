#pragma once
// The menu scene's start and its play button: play loads the first game stage.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
}

class MainMenu : public oc::Component {
    OC_COMPONENT(MainMenu)
public:
    static constexpr int kFirstStageBuildIndex = 2;

    oc::Ref<oc::Button> playButton;
    oc::Ref<oc::Object> loadingCanvas;
    // Shown to guide a first-time player to the play button.
    oc::Ref<oc::Object> playPointer;
    oc::Ref<oc::Object> playBorder;

    static void DeclareFields(oc::Fields<MainMenu>& f);

    void OnCreate() override;
    void OnStart() override;
    // Remembers the first start, shows the loading canvas and loads the first stage at the end
    // of the frame.
    void Play();

private:
    oc::Routine LoadFirstStage();
};
