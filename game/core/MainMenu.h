#pragma once
// The menu scene's lobby: the chosen character posing on the stand, other characters posing
// on the side stands, the side panels that lead to the character and weapon skin screens,
// the daily reward, the daily quests and the settings, and the play button that loads the
// first game stage. One per menu scene; Instance() reaches it from its screens.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "game/core/LobbyModelStand.h"

namespace oc {
class Button;
class TweenAnimation;
}  // namespace oc
class CharacterModelInfo;
class CharacterSelectionUI;
class LobbyCharacterRandom;
class SettingUI;

class MainMenu : public oc::Component {
    OC_COMPONENT(MainMenu)
public:
    static constexpr int kFirstStageBuildIndex = 2;

    // Tweens of the two side panels and the play button: forward shows them.
    oc::Ref<oc::TweenAnimation> leftSideAnim, rightSideAnim, playBtnAnim;
    oc::Ref<oc::Button> playButton;
    // Point a first-time player at the play button until the first play.
    oc::Ref<oc::Object> playBtnPointer;
    oc::Ref<oc::Object> playBtnBorder;
    oc::Ref<::CharacterSelectionUI> CharacterSelectionUI;
    oc::Ref<oc::Object> loadingCanvas;
    // The menu's other pop-ups; closing one hides its object.
    oc::Ref<oc::Object> dailyRewardWindow;
    oc::Ref<SettingUI> settingUI;
    oc::Ref<oc::Object> dailyQuestUI;
    // Where the main character stands.
    oc::Ref<oc::Object> previewPos;
    // Moves the camera to the close-up view (forward) and back (backwards).
    oc::Ref<oc::TweenAnimation> camCloseUp;
    oc::Ref<LobbyCharacterRandom> lobbyCharacterRandom;
    // The main stand's models and the one shown.
    LobbyModelStand stand;
    int currentPose = 0;
    int totalPose = 5;

    static void DeclareFields(oc::Fields<MainMenu>& f);
    // The menu of the loaded menu scene, or null.
    static MainMenu* Instance();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Remembers the first start, shows the loading canvas and loads the first stage at the end
    // of the frame.
    void Play();
    // Puts target on the main stand in the current pose.
    void SwitchModel(const CharacterModelInfo& target);
    CharacterModelInfo* currentModel() const { return stand.currentModel.get(); }
    // random: a uniform pose 0 .. totalPose-1; otherwise the next one, wrapping.
    void ChangePose(bool random);
    // Side characters and the side panels and play button in or out; hiding also closes the
    // pop-ups.
    void ShowMenu();
    void HideMenu();
    // Closes the daily reward, the settings and the daily quests.
    void ClosePopUp();
    void SwitchCloseUpView(bool zoom);
    // Whether the primary pointer is over any UI (taps there never reach the characters).
    bool IsPointerOverUIObject() const;
    // A tap at a screen point (pixels): on the main character it changes the pose, on a side
    // character it opens the character screen on it; over UI it does nothing.
    void TapAt(const oc::Vec2& screenPoint);

private:
    void CloseOtherPopUps();
    oc::Routine LoadFirstStage();
};
