#pragma once
// The consent pop-up of the boot screen. The answer is kept under "agreeGDPR" (1 agreed,
// 2 declined; absent = not answered) and nothing else in the game reads it.
//
// At boot, while the question is unanswered, the pop-up shows and holds the start-up: the
// loading screen's first-frame start waits until the player answers, and closing the pop-up
// continues it. Once answered, the pop-up hides itself at creation and the start-up runs at
// once. Place it after the loading screen in the scene.

#include "engine/assets/TypeRegistry.h"
#include "game/core/UICanvas.h"

namespace oc {
class Button;
}
namespace Marlin {
class LoadingStartManager;
}

class PopupGDPR : public Marlin::UI::UICanvas {
    OC_COMPONENT(PopupGDPR)
public:
    static constexpr const char* kPrefKey = "agreeGDPR";
    static constexpr int kAgreed = 1, kDeclined = 2;

    oc::Ref<oc::Button> btnAgree, btnNoThanks;
    // While unanswered, the loading screen waits for the answer before it starts. Off, the
    // start-up runs at once and the pop-up stays over the menu until answered.
    bool holdStartUp = true;

    static void DeclareFields(oc::Fields<PopupGDPR>& f);

    void OnCreate() override;

    // The canvas's show or hide; once hidden, the start-up continues.
    void Show(bool isShown, bool isHideMain) override;
    void OnClickAgree();
    void OnClikNoAgree();
    // Both buttons stop taking clicks.
    void DisableBtn();

private:
    void Answer(int value);
    oc::Ref<Marlin::LoadingStartManager> held_;
};
