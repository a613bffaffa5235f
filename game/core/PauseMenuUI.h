#pragma once
// The in-stage pause menu: the pause button opens its panel and pauses play, resume and back
// close it and resume, the menu button leaves for the main menu. Outside a stage the time
// scale is left alone.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
}

class PauseMenuUI : public oc::Component {
    OC_COMPONENT(PauseMenuUI)
public:
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr const char* kScreenName = "PauseMenu";

    oc::Ref<oc::Object> panel;
    oc::Ref<oc::Button> pauseBtn;
    oc::Ref<oc::Button> resumeBtn;
    oc::Ref<oc::Button> backBtn;
    oc::Ref<oc::Button> menuBtn;

    static void DeclareFields(oc::Fields<PauseMenuUI>& f);
    void OnCreate() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void GoToMenu();
};
