/*
 * Wires the pause panel's buttons and ties the panel to a ScreenManager screen named kScreenName.
 * Pause shows the panel and opens that screen, which carries the pause; Resume hides the panel and
 * closes the screen. Handlers subscribed at creation are removed at destruction.
 */
#include "game/core/PauseMenuUI.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"

OC_REGISTER_COMPONENT(PauseMenuUI)

void PauseMenuUI::DeclareFields(oc::Fields<PauseMenuUI>& f) {
    f.Add("panel", &PauseMenuUI::panel);
    f.Add("pauseBtn", &PauseMenuUI::pauseBtn);
    f.Add("resumeBtn", &PauseMenuUI::resumeBtn);
    f.Add("backBtn", &PauseMenuUI::backBtn);
    f.Add("menuBtn", &PauseMenuUI::menuBtn);
}

void PauseMenuUI::OnCreate() {
    if (pauseBtn) pauseBtn->onClick.Subscribe(this, &PauseMenuUI::Pause);
    if (resumeBtn) resumeBtn->onClick.Subscribe(this, &PauseMenuUI::Resume);
    if (backBtn) backBtn->onClick.Subscribe(this, &PauseMenuUI::Resume);
    if (menuBtn) menuBtn->onClick.Subscribe(this, &PauseMenuUI::GoToMenu);
    // Hidden directly, not through Resume, so that creation makes no click sound.
    if (panel) panel->SetActive(false);
}

void PauseMenuUI::OnDestroy() {
    if (pauseBtn) pauseBtn->onClick.Unsubscribe(this, &PauseMenuUI::Pause);
    if (resumeBtn) resumeBtn->onClick.Unsubscribe(this, &PauseMenuUI::Resume);
    if (backBtn) backBtn->onClick.Unsubscribe(this, &PauseMenuUI::Resume);
    if (menuBtn) menuBtn->onClick.Unsubscribe(this, &PauseMenuUI::GoToMenu);
}

void PauseMenuUI::Pause() {
    ClickSound::PlayClick();
    if (!panel) return;
    // Has to be active by the next late update, where ScreenManager closes a screen whose root is
    // inactive.
    panel->SetActive(true);
    ScreenManager::Instance()->Open(
        {kScreenName, panel, true, {{"resume", resumeBtn}, {"back", backBtn}, {"menu", menuBtn}}});
}

void PauseMenuUI::Resume() {
    ClickSound::PlayClick();
    if (panel) panel->SetActive(false);
    // HaveInstance comes first, because Instance would create a manager just to close nothing in
    // it.
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

void PauseMenuUI::GoToMenu() {
    ClickSound::PlayClick();
    // Leaving goes through the stage (save, loading cover); without one there is nothing to leave.
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) stage->LoadStage(kMenuScene);
}
