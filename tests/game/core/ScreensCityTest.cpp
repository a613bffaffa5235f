// The screens owner and the pause owner in the City with the game's own HUD: what a new and
// a returning player ran into (a spotlight nobody could press, pop-ups over pop-ups, a focus
// that grew over other buttons).

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/core/UIControl.h"
#include "game/player/ExtraPlayerControl.h"
#include "platform/character/Inventory.h"
#include "game/player/InteractBtn.h"
#include "game/progression/WeaponSwitchTuT.h"
#include "game/world_events/HealNotification.h"
#include "game/progression/CharacterTrialUI.h"
#include "game/services/AdsUIControl.h"
#include "game/services/PopupRateGame.h"
#include "engine/input/InputSystem.h"
#include "game/progression/ProgressionFixture.h"

namespace {

class ScreensCityTest : public progressiontest::ProgressionFixture {
protected:
    void SetUp() override {
        StartServices("City");
        stageManager = ExtraStageManager::Instance();
        ASSERT_NE(stageManager, nullptr);
        ui = stageManager->UIControl.get();
        ASSERT_NE(ui, nullptr);
        screens = ScreenManager::Instance();
    }
    CharacterTrialUI* Trial() { return ui->characterTrialUI->GetComponent<CharacterTrialUI>(); }
    ExtraStageManager* stageManager = nullptr;
    UIControl* ui = nullptr;
    ScreenManager* screens = nullptr;
};

// A tutorial that does not open must leave nothing behind: no spotlight, no stored key that would
// mark it as shown, no pause and no screen in the way of others.
TEST_F(ScreensCityTest, GivingUpWithOneWeaponPointsAtNothingTheyCannotPressAndLeavesPlayRunning) {
    ASSERT_FALSE(engine->prefs().HasKey("WeaponSwitchShow"));
    stageManager->RevivePlayer(false);
    Frames(10);
    EXPECT_FALSE(screens->SpotlightUp()) << "the weapon-switch button cannot be pressed with one weapon";
    EXPECT_FALSE(engine->prefs().HasKey("WeaponSwitchShow")) << "the tutorial stays due";
    EXPECT_FALSE(stageManager->pause().paused()) << stageManager->pause().Describe();
    EXPECT_TRUE(screens->IsFree()) << screens->Describe();
}

TEST_F(ScreensCityTest, TheRatingPopUpWaitsForTheTrialAndThenIsTheAnswerableTopScreen) {
    CharacterTrialUI* trial = Trial();
    ASSERT_NE(trial, nullptr);
    // Puts the last showing well into the past, so a recent offer cannot be the reason for the
    // trial to stay closed.
    trial->lastShown = -100;
    trial->Show(false);
    ASSERT_TRUE(trial->isShowing());
    EXPECT_TRUE(stageManager->pause().Has(CharacterTrialUI::kScreenName));

    // The fourth opportunity of a lifetime is the rating pop-up: it must not open over the trial.
    engine->prefs().SetInt("interShow", 3);
    AdsUIControl* pacing = AdsUIControl::Instance();
    ASSERT_NE(pacing, nullptr);
    pacing->currentInterTime = 0;
    // Leaves the rating pop-up three seconds to come up, which makes the unchanged top screen a
    // sign that it waits.
    Seconds(3);
    EXPECT_EQ(screens->Top()->name, CharacterTrialUI::kScreenName) << screens->Describe();

    // Cancelling has to release the pause at once, before the waiting pop-up takes its turn.
    trial->Cancel();
    EXPECT_FALSE(stageManager->pause().paused());
    Seconds(2);
    auto top = screens->Top();
    ASSERT_TRUE(top) << screens->Describe();
    EXPECT_EQ(top->name, "RateGame");
    ASSERT_FALSE(top->answers.empty());
    EXPECT_EQ(top->answers.front().name, "noThanks");
    // Pressing the button listed by the screen, and not calling the pop-up directly, proves that
    // the answer it reports really closes it.
    top->answers.front().button->Click();
    EXPECT_FALSE(screens->AnyModal());
}

TEST_F(ScreensCityTest, NothingOpensByItselfOverTheReviveWindowAndOffersWaitTheirTurn) {
    // The window is represented by an entry with its name and an existing HUD object, since only
    // its place among the screens matters here.
    screens->Open({"ReviveWindow", ui->controlUI, false, {}});
    CharacterTrialUI* trial = Trial();
    trial->lastShown = -100;
    trial->Show(false);
    EXPECT_FALSE(trial->isShowing());
    // The refused offer is kept as pending, which is why the trial opens after Close() without a
    // second call to Show().
    EXPECT_TRUE(screens->IsPending(CharacterTrialUI::kScreenName));
    screens->Close("ReviveWindow");
    Frames(2);
    EXPECT_TRUE(trial->isShowing()) << "offered once the window is gone";
}

TEST_F(ScreensCityTest, TheFirstDriveSpotlightKeepsTheVehicleButtonsPlaceAndSizeAndATapEndsIt) {
    auto* interact = ui->interactBtn->GetComponent<InteractBtn>();
    ASSERT_TRUE(interact && interact->vehicleBtn);
    interact->Activate(true);
    Frames(1);
    oc::Button& button = *interact->vehicleBtn;
    const auto* rect = button.GetComponent<oc::RectTransform>();
    oc::Vec3 before[4], after[4];
    // World corners capture place and size together, so a button that moved or grew under the
    // spotlight shows up in either case. Half a unit is allowed for rounding.
    rect->GetWorldCorners(before);
    ASSERT_TRUE(screens->Spotlight("FirstDriveTutorial", button, 1, true, true, false));
    rect->GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.5f) << "corner " << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.5f) << "corner " << i;
    }
    // A tap elsewhere ends it and puts the button back.
    auto* input = engine->system<oc::InputSystem>();
    // Press and release are given a frame each, so that both are seen as separate events.
    input->TouchDown(3, oc::Vec2(50, 50));
    Frames(1);
    input->TouchUp(3);
    Frames(1);
    EXPECT_FALSE(screens->SpotlightUp());
}

// The counterpart to giving up with one weapon: with a second one the button can be pressed, so
// the spotlight may open, and it then keeps other offers away.
TEST_F(ScreensCityTest, TheWeaponSwitchSpotlightHoldsOffersBackAndATapAnywhereEndsIt) {
    auto* player = dynamic_cast<ExtraPlayerControl*>(stageManager->player.get());
    ASSERT_TRUE(player && player->itemManager);
    stageManager->RevivePlayer(false);
    Seconds(2);
    player->itemManager->AddItem(2, 1, true, true);  // a second weapon: the switch button can be pressed
    Seconds(2);
    auto* tut = ui->object().GetComponentInChildren<WeaponSwitchTuT>(true);
    ASSERT_TRUE(tut && tut->weaponSwitchBtn);
    tut->Show();
    ASSERT_TRUE(screens->SpotlightUp()) << screens->Describe();
    // The key is written now that the tutorial has really been shown. In the first test it had to
    // stay absent.
    EXPECT_EQ(engine->prefs().GetInt("WeaponSwitchShow"), 1);

    // The low-health offer does not open under the backdrop.
    auto* heal = AdsUIControl::Instance()->healNotificationUI->GetComponent<HealNotification>();
    ASSERT_NE(heal, nullptr);
    heal->lastShown = -100;
    heal->Show();
    EXPECT_FALSE(heal->IsShowing());
    // An offer that was turned away must not have taken the pause either, or play would stand
    // still with no window to close.
    EXPECT_FALSE(stageManager->pause().paused());

    // The joystick's finger, say: the spotlight goes and the button is back in its place.
    auto* input = engine->system<oc::InputSystem>();
    input->TouchDown(4, oc::Vec2(200, 200));
    Frames(1);
    input->TouchUp(4);
    Frames(1);
    EXPECT_FALSE(screens->SpotlightUp());
    // The test asks again here. With the spotlight gone the same call now opens the offer, which
    // becomes the top screen and holds the pause under its own name.
    heal->Show();
    EXPECT_TRUE(heal->IsShowing()) << "offered once nothing else is up";
    EXPECT_EQ(screens->Top()->name, "HealNotification");
    EXPECT_TRUE(stageManager->pause().Has("HealNotification"));
    // Declining must give back the pause that the offer took.
    heal->Decline();
    EXPECT_FALSE(stageManager->pause().paused());
}

}  // namespace
