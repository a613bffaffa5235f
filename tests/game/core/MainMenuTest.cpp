// The menu scene's lobby: the chosen character on the stand, the side stands, poses and taps.

#include <set>

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/LobbyCharacterPreview.h"
#include "game/core/LobbyCharacterRandom.h"
#include "game/core/LobbySubCharacter.h"
#include "game/core/MainMenu.h"
#include "game/progression/CharacterSelectionUI.h"

namespace {

// Works on the real menu scene. Menu() loads it, and the other helpers read poses, side stands and
// screen positions, so taps can be sent to the place where a character is really drawn.
class MainMenuTest : public ProfileTest {
protected:
    // Sets the screen size before loading, so that projected points and tap positions share one
    // 1280 by 720 screen. Asset errors from the load count as test failures. Each call loads the
    // scene anew, so a reference from an earlier call must not be used afterwards.
    MainMenu& Menu() {
        engine_.system<oc::InputSystem>()->SetScreenSize(1280, 720);
        EnterMenu();
        Step();  // the menu's first frame
        MainMenu* menu = MainMenu::Instance();
        EXPECT_NE(menu, nullptr);
        for (const auto& e : engine_.assets().errors()) ADD_FAILURE() << e;
        return *menu;
    }
    // A missing model gives -1, which fails the range checks in the tests without dereferencing
    // null.
    static int PoseOf(const CharacterModelInfo* model) {
        return model ? model->GetComponent<oc::Animator>()->GetInteger("Pose") : -1;
    }
    // Skips stands that are empty or inactive. Comparing the size of the result with the number of
    // stands therefore also proves that each stand is filled.
    std::vector<std::string> SideIds(MainMenu& menu) {
        std::vector<std::string> ids;
        for (auto& stand : menu.lobbyCharacterRandom->subCharacters)
            if (stand && stand->object().activeSelf() && stand->currentModel())
                ids.push_back(stand->currentModel()->itemInfo.ID);
        return ids;
    }
    // Where the main stand's tap area shows on the screen.
    oc::Vec2 MainCharacterOnScreen() {
        auto* preview = engine_.world().FindObjectOfType<LobbyCharacterPreview>();
        // Aims one unit above the stand's origin and projects that point through the main camera.
        oc::Vec3 p = oc::Camera::mainOf(engine_)->WorldToScreenPoint(preview->transform().position() + oc::Vec3(0, 1, 0));
        return {p.x, p.y};
    }
    // Rounds to whole frames: 0.35 seconds gives 21.5 after adding the half, cut to 21 frames.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(MainMenuTest, TheChosenCharacterStandsAndTheSideStandsShowOthersOnlyOnce) {
    MainMenu& menu = Menu();
    ASSERT_NE(menu.currentModel(), nullptr);
    EXPECT_EQ(menu.currentModel()->itemInfo.ID, Profile().CurrentModelID());
    EXPECT_TRUE(menu.currentModel()->object().activeInHierarchy());
    ASSERT_TRUE(menu.lobbyCharacterRandom);
    EXPECT_TRUE(menu.lobbyCharacterRandom->object().activeSelf());

    // The side characters are drawn at random, so one look proves little. Each round checks the
    // current draw, and Activate() at its end makes the next.
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::string> ids = SideIds(menu);
        ASSERT_EQ(ids.size(), menu.lobbyCharacterRandom->subCharacters.size());
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "no character twice";
        for (const auto& id : ids) EXPECT_NE(id, Profile().CurrentModelID());
        for (auto& stand : menu.lobbyCharacterRandom->subCharacters) {
            const int pose = PoseOf(stand->currentModel());
            EXPECT_GE(pose, 1) << "side stands never take the first pose";
            EXPECT_LT(pose, menu.totalPose);
        }
        menu.lobbyCharacterRandom->Activate();
    }
    menu.HideMenu();
    EXPECT_FALSE(menu.lobbyCharacterRandom->object().activeSelf());
}

TEST_F(MainMenuTest, SelectingAnotherCharacterRedrawsTheSideStandsWithoutIt) {
    // Unlocked before the menu loads, so that Select() below can make it the current character.
    Profile().SetUnlockStatus("Char05", 100);
    MainMenu& menu = Menu();
    CharacterSelectionUI& screen = *menu.CharacterSelectionUI;
    // Opening the screen already puts Char05 on the main stand, before it is chosen. Select() then
    // stores it in the profile, and after Close() the side stands must leave it out.
    screen.Open("Char05");
    EXPECT_FALSE(menu.lobbyCharacterRandom->object().activeSelf()) << "the screen hides the side stands";
    EXPECT_EQ(menu.currentModel()->itemInfo.ID, "Char05");
    screen.Select();
    screen.Close();
    EXPECT_EQ(Profile().CurrentModelID(), "Char05");
    EXPECT_EQ(menu.currentModel()->itemInfo.ID, "Char05");
    for (const auto& id : SideIds(menu)) EXPECT_NE(id, "Char05");
}

TEST_F(MainMenuTest, TappingTheMainCharacterCyclesPosesWithACoolDown) {
    MainMenu& menu = Menu();
    Step();
    const int first = menu.currentPose;
    const oc::Vec2 at = MainCharacterOnScreen();
    // Each accepted tap moves one pose on and wraps at totalPose. With five poses and a start at 0
    // the taps give 1, 2, 3, 4 and 0.
    for (int tap = 1; tap <= 5; ++tap) {
        menu.TapAt(at);
        EXPECT_EQ(menu.currentPose, (first + tap) % menu.totalPose) << "tap " << tap;
        EXPECT_EQ(PoseOf(menu.currentModel()), menu.currentPose);
        menu.TapAt(at);  // too soon: ignored
        EXPECT_EQ(menu.currentPose, (first + tap) % menu.totalPose);
        // 21 frames outlast the cool-down, so the next round's first tap counts again.
        Seconds(0.35);
    }
    EXPECT_EQ(menu.currentPose, first) << "five taps come back to the first pose";
}

TEST_F(MainMenuTest, ATapOnUiOverACharacterReachesNoCharacter) {
    MainMenu& menu = Menu();
    Step();
    const int pose = menu.currentPose;
    // A button-sized graphic over the main character.
    oc::Object* cover = engine_.world().CreateObject("Cover", &menu.transform());
    auto* rect = cover->AddComponent<oc::RectTransform>();
    // Anchored to the bottom-left corner with a centred pivot, so the anchored position is the
    // centre of the cover measured from that corner, as screen points are.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->SetSizeDelta({400, 400});
    const oc::Vec2 at = MainCharacterOnScreen();
    // Converts pixels of the 1280-wide screen to units of the 1920-wide canvas, a factor of 1.5:
    // pixel 640 becomes 960.
    rect->SetAnchoredPosition(at * (1920.0f / 1280.0f));
    cover->AddComponent<oc::Image>();
    Step();
    menu.TapAt(at);
    EXPECT_EQ(menu.currentPose, pose);

    // On a side character: no character screen either.
    cover->SetActive(false);
    LobbySubCharacter* side = menu.lobbyCharacterRandom->subCharacters[0].get();
    oc::Vec3 s = oc::Camera::mainOf(engine_)->WorldToScreenPoint(side->transform().position() + oc::Vec3(0, 1, 0));
    cover->SetActive(true);
    rect->SetAnchoredPosition(oc::Vec2(s.x, s.y) * (1920.0f / 1280.0f));
    Step();
    menu.TapAt({s.x, s.y});
    EXPECT_TRUE(menu.lobbyCharacterRandom->object().activeSelf()) << "the screen did not open";

    cover->SetActive(false);
    // The id is read before the tap, because opening the screen hides the side stands. Tapping the
    // same point without the cover also proves that the point does hit the character, so the
    // blocked tap above was blocked by the cover.
    const std::string id = side->currentModel()->itemInfo.ID;
    menu.TapAt({s.x, s.y});
    EXPECT_FALSE(menu.lobbyCharacterRandom->object().activeSelf()) << "without the cover the screen opens";
    EXPECT_EQ(menu.currentModel()->itemInfo.ID, id) << "on the tapped character";
}

TEST_F(MainMenuTest, ThePlayHintGoesOnceTheGameWasPlayed) {
    {
        MainMenu& menu = Menu();
        EXPECT_TRUE(menu.playBtnPointer->activeSelf());
        EXPECT_TRUE(menu.playBtnBorder->activeSelf());
    }
    engine_.prefs().SetInt("FirstTimeOpen", 1);
    // The hint is decided while the menu loads, so the scene is loaded again after the preference
    // is written. The inner block above keeps the first menu's reference from being used past that
    // reload.
    MainMenu& again = Menu();
    EXPECT_FALSE(again.playBtnPointer->activeSelf());
    EXPECT_FALSE(again.playBtnBorder->activeSelf());
}

}  // namespace
