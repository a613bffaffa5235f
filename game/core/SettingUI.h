#pragma once
// The settings panel of the menu: it starts closed, opens with its tween played forward and
// closes with it played backwards.

#include <functional>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Button;
class TweenAnimation;
}  // namespace oc

class SettingUI : public oc::Component {
    OC_COMPONENT(SettingUI)
public:
    oc::Ref<oc::TweenAnimation> tween;
    oc::Ref<oc::Button> openBtn;
    oc::Ref<oc::Button> closeBtn;

    // Closes the menu's other pop-ups before this one opens; the main menu sets it.
    std::function<void()> closeOtherPopUps;

    static void DeclareFields(oc::Fields<SettingUI>& f);
    void OnCreate() override;
    void OnDestroy() override;

    void Open();
    // The close button adds the click sound.
    void Close();

private:
    void CloseClicked();
};
