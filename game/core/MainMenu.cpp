/*
 * Runs the lobby: it sets up the main and side stands, plays the panel tweens and routes taps and
 * the play button. OnCreate registers the singleton before OnStart shows anything, because the
 * side stands ask Instance() for the pose count as they are set up. OnUpdate sends each new touch
 * to TapAt, which calls the touched component, and that in turn reaches ChangePose or the
 * character screen. currentPose is shared by SwitchModel and ChangePose, so a newly chosen
 * character takes over the pose on show.
 */
#include "game/core/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/LobbyCharacterPreview.h"
#include "game/core/LobbyCharacterRandom.h"
#include "game/core/LobbySubCharacter.h"
#include "game/core/SettingUI.h"
#include "game/progression/CharacterSelectionUI.h"
#include "game/progression/DailyReward.h"
#include "game/quests/DailyQuestUI.h"

OC_REGISTER_COMPONENT(MainMenu)

void MainMenu::DeclareFields(oc::Fields<MainMenu>& f) {
    f.Add("leftSideAnim", &MainMenu::leftSideAnim);
    f.Add("rightSideAnim", &MainMenu::rightSideAnim);
    f.Add("playBtnAnim", &MainMenu::playBtnAnim);
    f.Add("playButton", &MainMenu::playButton);
    f.Add("playBtnPointer", &MainMenu::playBtnPointer);
    f.Add("playBtnBorder", &MainMenu::playBtnBorder);
    f.Add("CharacterSelectionUI", &MainMenu::CharacterSelectionUI);
    f.Add("loadingCanvas", &MainMenu::loadingCanvas);
    f.Add("dailyRewardWindow", &MainMenu::dailyRewardWindow);
    f.Add("settingUI", &MainMenu::settingUI);
    f.Add("dailyQuestUI", &MainMenu::dailyQuestUI);
    f.Add("previewPos", &MainMenu::previewPos);
    f.Add("camCloseUp", &MainMenu::camCloseUp);
    f.Add("lobbyCharacterRandom", &MainMenu::lobbyCharacterRandom);
    f.Add("totalPose", &MainMenu::totalPose);
}

MainMenu* MainMenu::Instance() { return oc::SceneSingleton<MainMenu>::Instance(); }

void MainMenu::OnCreate() {
    // The preview's cool-down counts game time, so the scale is put back to 1 whatever the
    // previous scene left.
    engine().time().SetTimeScale(1);
    oc::SceneSingleton<MainMenu>::Register(this);
    if (playButton) playButton->onClick.Subscribe(this, &MainMenu::Play);
    // Opening the settings closes the other pop-ups (not the settings themselves).
    if (settingUI) settingUI->closeOtherPopUps = [this] { CloseOtherPopUps(); };
}

void MainMenu::OnDestroy() {
    if (playButton) playButton->onClick.Unsubscribe(this, &MainMenu::Play);
    // The callback holds this menu's pointer, so it must not outlive the menu.
    if (settingUI) settingUI->closeOtherPopUps = nullptr;
}

void MainMenu::OnStart() {
    // The profile is created on first use here, which reads the save file.
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // The music starts with the menu.
    GlobalAudioManager::Instance();
    // The model goes on the stand before ChangePose(true), since SetPose does nothing while there
    // is no current model.
    if (profile)
        if (CharacterModelInfo* model = profile->CurrentModel()) SwitchModel(*model);
    ShowMenu();
    ChangePose(true);
    // Play writes this key, so its mere presence means the player has started a game before.
    if (engine().prefs().HasKey("FirstTimeOpen")) {
        if (playBtnPointer) playBtnPointer->SetActive(false);
        if (playBtnBorder) playBtnBorder->SetActive(false);
    }
}

void MainMenu::OnUpdate() {
    auto* input = engine().system<oc::InputSystem>();
    if (!input) return;
    for (const oc::Touch& t : input->touches())
        if (t.phase == oc::TouchPhase::Began) TapAt(t.position);
}

void MainMenu::Play() {
    engine().prefs().SetInt("FirstTimeOpen", 1);
    if (loadingCanvas) loadingCanvas->SetActive(true);
    StartRoutine(LoadFirstStage());
}

oc::Routine MainMenu::LoadFirstStage() {
    // Waiting here lets the loading canvas that Play switched on appear before the load begins.
    co_await oc::EndOfFrame();
    engine().scenes().LoadScene(kFirstStageBuildIndex);
}

void MainMenu::SwitchModel(const CharacterModelInfo& target) {
    if (!previewPos) return;
    stand.Show(target, previewPos->transform(), currentPose);
}

void MainMenu::ChangePose(bool random) {
    const int count = totalPose > 0 ? totalPose : 1;
    // After pose 4 of 5 the next is (4 + 1) % 5 = 0. count is at least 1, so the remainder never
    // divides by zero.
    currentPose = random ? engine().random().Range(0, count) : (currentPose + 1) % count;
    stand.SetPose(currentPose);
}

void MainMenu::ShowMenu() {
    if (lobbyCharacterRandom) lobbyCharacterRandom->Activate();
    for (oc::TweenAnimation* t : {leftSideAnim.get(), rightSideAnim.get(), playBtnAnim.get()})
        if (t) t->Restart();
}

void MainMenu::HideMenu() {
    if (lobbyCharacterRandom) lobbyCharacterRandom->Deactivate();
    for (oc::TweenAnimation* t : {leftSideAnim.get(), rightSideAnim.get(), playBtnAnim.get()})
        if (t) t->PlayBackwards();
    ClosePopUp();
}

void MainMenu::ClosePopUp() {
    CloseOtherPopUps();
    if (settingUI) settingUI->Close();
}

void MainMenu::CloseOtherPopUps() {
    if (dailyRewardWindow) {
        // The window's own Close is preferred; plain hiding is the fallback for an object without
        // that component.
        if (auto* calendar = dailyRewardWindow->GetComponent<DailyReward>()) calendar->Close();
        else dailyRewardWindow->SetActive(false);
    }
    if (dailyQuestUI) {
        if (auto* quests = dailyQuestUI->GetComponent<DailyQuestUI>()) quests->Close();
        else dailyQuestUI->SetActive(false);
    }
}

void MainMenu::SwitchCloseUpView(bool zoom) {
    if (!camCloseUp) return;
    if (zoom) camCloseUp->Restart();
    else camCloseUp->PlayBackwards();
}

bool MainMenu::IsPointerOverUIObject() const {
    auto* ui = engine().system<oc::UISystem>();
    return ui && ui->IsPointerOverUI();
}

void MainMenu::TapAt(const oc::Vec2& screenPoint) {
    auto* ui = engine().system<oc::UISystem>();
    // Tests this touch's own point, not the primary pointer, so a second finger is judged by where
    // it landed.
    if (ui && ui->IsPointerOverUI(screenPoint)) return;
    oc::Camera* cam = oc::Camera::mainOf(engine());
    if (!cam) return;
    oc::RaycastHit hit;
    if (!oc::Physics::Instance().Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit) || !hit.collider)
        return;
    oc::Object& touched = hit.collider->object();
    // The collider may sit on a child, so the component is sought up the hierarchy. The main
    // stand's preview is tried first and wins if both are found.
    if (auto* preview = touched.GetComponentInParent<LobbyCharacterPreview>()) preview->OnTap();
    else if (auto* side = touched.GetComponentInParent<LobbySubCharacter>()) side->OnTap();
}
