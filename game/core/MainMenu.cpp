#include "game/core/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"

OC_REGISTER_COMPONENT(MainMenu)

void MainMenu::DeclareFields(oc::Fields<MainMenu>& f) {
    f.Add("playButton", &MainMenu::playButton);
    f.Add("loadingCanvas", &MainMenu::loadingCanvas);
    f.Add("playPointer", &MainMenu::playPointer);
    f.Add("playBorder", &MainMenu::playBorder);
}

void MainMenu::OnCreate() {
    engine().time().SetTimeScale(1);
    if (playButton) playButton->onClick.Subscribe(this, &MainMenu::Play);
}

void MainMenu::OnStart() {
    // The profile is created on first use here, which reads the save file.
    ExtraDataManager::Instance()->CurrentModel();
    // The music starts with the menu.
    GlobalAudioManager::Instance();
    if (engine().prefs().HasKey("FirstTimeOpen")) {
        if (playPointer) playPointer->SetActive(false);
        if (playBorder) playBorder->SetActive(false);
    }
}

void MainMenu::Play() {
    engine().prefs().SetInt("FirstTimeOpen", 1);
    if (loadingCanvas) loadingCanvas->SetActive(true);
    StartRoutine(LoadFirstStage());
}

oc::Routine MainMenu::LoadFirstStage() {
    co_await oc::EndOfFrame();
    engine().scenes().LoadScene(kFirstStageBuildIndex);
}
