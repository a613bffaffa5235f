/*
 * Drives one panel from two buttons through a single tween. Nothing here stores whether the panel
 * is open; the last direction the tween was told to play stands for it.
 */
#include "game/core/SettingUI.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/core/ClickSound.h"

OC_REGISTER_COMPONENT(SettingUI)

void SettingUI::DeclareFields(oc::Fields<SettingUI>& f) {
    f.Add("tween", &SettingUI::tween);
    f.Add("openBtn", &SettingUI::openBtn);
    f.Add("closeBtn", &SettingUI::closeBtn);
}

void SettingUI::OnCreate() {
    if (tween) tween->PlayBackwards();
    if (openBtn) openBtn->onClick.Subscribe(this, &SettingUI::Open);
    if (closeBtn) closeBtn->onClick.Subscribe(this, &SettingUI::CloseClicked);
}

void SettingUI::OnDestroy() {
    // Mirrors OnCreate, so that neither button keeps a callback to a destroyed panel.
    if (openBtn) openBtn->onClick.Unsubscribe(this, &SettingUI::Open);
    if (closeBtn) closeBtn->onClick.Unsubscribe(this, &SettingUI::CloseClicked);
}

void SettingUI::Open() {
    ClickSound::PlayClick();
    // Checked first because calling an empty std::function throws.
    if (closeOtherPopUps) closeOtherPopUps();
    if (tween) tween->Restart();
}

void SettingUI::Close() {
    if (tween) tween->PlayBackwards();
}

void SettingUI::CloseClicked() {
    ClickSound::PlayClick();
    Close();
}
