/*
 * Drives keys, gamepad controls and touches through a running engine and checks the input
 * manager's events, the virtual axes and the HUD widgets' state. The fixtures build on one
 * another: the first records event names, the second puts the controls prefab on the canvas, the
 * third reads the virtual mouse axes. Injected input is read during a frame, so a test sets it,
 * steps the engine and then looks. Recorded events pile up in one list that Take empties, so a
 * check sees just what came since the last one.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/Joystick.h"
#include "engine/input/OnScreenButton.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/player/AimButton.h"
#include "game/player/CharacterControlUI.h"
#include "game/player/ExtraInputManager.h"
#include "game/player/InteractBtn.h"
#include "game/player/JumpButtonUI.h"
#include "game/player/RotationJoystick.h"
#include "game/player/SwitchWeaponButton.h"

namespace {

using Heard = std::vector<std::string>;

// Listening is left to the test, because subscribing creates the manager and one test needs the
// state before that.
class InputManagerTest : public PlayerFixture {
protected:
    // Subscribes to every event of the input manager, recording its name.
    ExtraInputManager& Listen() {
        // Asking for the instance creates it if needed, so the subscriptions are in place before
        // the first frame runs.
        ExtraInputManager& m = *ExtraInputManager::Instance();
        // The inner lambda keeps the bare pointer to the name, so names must outlive the
        // subscription; string literals do.
        auto rec = [this](const char* n) { return [this, n] { heard.push_back(n); }; };
        m.InteractInput.Subscribe(rec("Interact"));
        m.GrappleInput.Subscribe(rec("Grapple"));
        m.JumpInput.Subscribe(rec("Jump"));
        m.SwitchWeaponInput.Subscribe(rec("SwitchWeapon"));
        m.AttackInput.Subscribe(rec("Attack"));
        m.ActiveCursor.Subscribe(rec("ActiveCursor"));
        m.AimInput.Subscribe(rec("Aim"));
        m.Ability1Input.Subscribe(rec("Ability1"));
        m.Ability2Input.Subscribe(rec("Ability2"));
        // This event carries a flag, which is written into the recorded name so that a comparison
        // also checks its value.
        m.Ability3Input.Subscribe([this](bool on) { heard.push_back(on ? "Ability3(true)" : "Ability3(false)"); });
        m.Ability4Input.Subscribe(rec("Ability4"));
        return m;
    }
    // Hands over the record and leaves it empty, so a following Take that returns nothing shows
    // that no further event was raised.
    Heard Take() { return std::exchange(heard, {}); }
    // Kept in the order of arrival, which the comparisons check too.
    Heard heard;
};

// Bindings are compared as lists, so their order counts as well as their content.
TEST_F(InputManagerTest, TheDefinitionBindsEachActionToItsGamepadAndKeyboardControls) {
    struct Row {
        const char* action;
        Heard bindings;
    };
    // Rows stand in the order of the map's actions, because the loop pairs them by index. A new
    // action needs its row at the same position.
    const Row rows[] = {
        {"Attack", {"<Gamepad>/buttonEast", "<Keyboard>/x"}},
        {"Grapple", {"<Gamepad>/buttonNorth", "<Keyboard>/f"}},
        {"Interact", {"<Gamepad>/buttonSouth", "<Keyboard>/e"}},
        {"Jump", {"<Gamepad>/buttonWest", "<Keyboard>/space"}},
        {"SwitchWeapon", {"<Keyboard>/q", "<Gamepad>/dpad/right"}},
        {"ActiveCursor", {"<Keyboard>/ctrl"}},
        {"Aim", {"<Gamepad>/select", "<Keyboard>/z"}},
        {"Ability", {"<Gamepad>/leftStick/down", "<Keyboard>/1"}},
        {"Ability2", {"<Keyboard>/2", "<Gamepad>/leftStick/left"}},
        {"Ability3", {"<Keyboard>/3", "<Gamepad>/leftStick/right"}},
        {"Ability4", {"<Keyboard>/4", "<Gamepad>/leftStick/up"}},
    };
    ExtraInputManager& m = *ExtraInputManager::Instance();
    EXPECT_EQ(m.playerInput->asset().name, "CombatControl");
    oc::InputActionMap& map = m.playerInput->PlayerControl;
    EXPECT_EQ(map.name(), "PlayerControl");
    EXPECT_TRUE(map.enabled());
    // Stops the test on a mismatch, as the loop below would otherwise read past the end of the
    // shorter list.
    ASSERT_EQ(map.actions().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(map.actions()[i]->name(), rows[i].action);
        EXPECT_EQ(map.actions()[i]->bindings(), rows[i].bindings) << rows[i].action;
    }
    // Compares addresses: the named member and the lookup by name must lead to one and the same
    // action.
    EXPECT_EQ(&m.playerInput->Ability3, &map.action("Ability3"));
    // An error logged while the engine and manager were set up fails the test even when the
    // bindings compare equal.
    for (const oc::LogLine& line : engine_.log().lines()) EXPECT_NE(line.level, oc::LogLevel::Error) << line.text;
}

TEST_F(InputManagerTest, GrappleAndTheAbilitiesActOnReleaseTheOthersOnPress) {
    Listen();
    // A null name means that the phase must raise nothing.
    struct Case {
        const char* key;
        const char* onPress;
        const char* onRelease;
    };
    // The key "leftCtrl" is meant to trigger the binding "<Keyboard>/ctrl", which names no side.
    const Case cases[] = {
        {"f", nullptr, "Grapple"},     {"space", "Jump", nullptr}, {"e", "Interact", nullptr},
        {"q", "SwitchWeapon", nullptr}, {"x", "Attack", nullptr},   {"leftCtrl", "ActiveCursor", nullptr},
        {"z", "Aim", nullptr},          {"1", nullptr, "Ability1"}, {"2", nullptr, "Ability2"},
        {"3", nullptr, "Ability3(true)"}, {"4", nullptr, "Ability4"},
    };
    for (const Case& c : cases) {
        input().SetKey(c.key, true);
        Step();
        EXPECT_EQ(Take(), c.onPress ? Heard{c.onPress} : Heard{}) << c.key << " pressed";
        Step(30);  // held for half a second
        // An empty record here shows that holding a key neither repeats the press event nor fires
        // the release event early.
        EXPECT_EQ(Take(), Heard{}) << c.key << " held";
        input().SetKey(c.key, false);
        Step();
        EXPECT_EQ(Take(), c.onRelease ? Heard{c.onRelease} : Heard{}) << c.key << " released";
    }
    // The gamepad raises the same events.
    input().SetGamepadButton("buttonNorth", true);
    // Pushing the stick right works like pressing a button for the "leftStick/right" binding of
    // Ability3, so nothing is due until it returns.
    input().SetLeftStick(oc::Vec2(0.9f, 0));
    Step();
    EXPECT_EQ(Take(), Heard{});
    input().ReleaseAll();
    Step();
    // Both controls are let go in the same frame, and the events come in the order of the actions
    // in the map: Grapple before Ability3.
    EXPECT_EQ(Take(), (Heard{"Grapple", "Ability3(true)"}));
}

// HaveInstance is asked twice because a first call that created the manager would still answer
// false but make the second answer true.
TEST_F(InputManagerTest, HaveInstanceNeverCreatesAndTheManagerOutlivesTheScene) {
    EXPECT_FALSE(ExtraInputManager::HaveInstance());
    EXPECT_FALSE(ExtraInputManager::HaveInstance());
    ExtraInputManager* m = ExtraInputManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(ExtraInputManager::HaveInstance());
    EXPECT_EQ(ExtraInputManager::Instance(), m);
    // The scene's builder adds nothing, so a manager found after loading must have been carried
    // over from before.
    engine_.scenes().Register("Empty", -1, [](oc::World&) {});
    engine_.scenes().LoadScene("Empty");
    Step(2);
    EXPECT_EQ(ExtraInputManager::Instance(), m);
    int jumps = 0;
    // An equal pointer alone would not show that the manager still works, so a key press is sent
    // through it in the new scene.
    m->JumpInput.Subscribe([&] { ++jumps; });
    input().SetKey("space", true);
    Step();
    EXPECT_EQ(jumps, 1);
}

// The on-foot controls of the HUD as the content builds them.
class ControlsTest : public InputManagerTest {
protected:
    // Builds the prefab on the first call and returns the same object afterwards, so a test calls
    // it once early and steps a frame before touching widgets.
    oc::Object& Controls() {
        if (!controls_) {
            controls_ = engine_.assets().Instantiate("Prefab/UI/Controls/Controls", &Canvas().transform());
            // A fatal assertion cannot be used in a function that returns a value, so a missing
            // prefab is reported here without leaving the function.
            EXPECT_NE(controls_, nullptr);
        }
        return *controls_;
    }
    // The path starts below the controls' root. Inactive widgets are found as well: the aim button
    // is fetched while it is off.
    oc::Object& Widget(const char* path) {
        oc::Transform* t = Controls().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->object();
    }
    // Presses the middle of the widget and lifts again. At least one frame must pass between the
    // two, so that press and release are seen as separate changes; the frames after the lift let
    // release events arrive.
    void Tap(const char* path, int finger, int heldFrames = 1) {
        input().TouchDown(finger, CentreOf(Widget(path)));
        Step(heldFrames);
        input().TouchUp(finger);
        Step(2);
    }
    oc::Object* controls_ = nullptr;
};

TEST_F(ControlsTest, OnScreenButtonsRaiseTheEventsOfTheirActions) {
    Listen();
    Controls();
    Step();
    // The glide button shares the jump action, so two widgets are expected to raise "Jump".
    const struct {
        const char* path;
        const char* event;
    } cases[] = {
        {"RightHand/JumpBtn", "Jump"},         {"RightHand/AttackBtn", "Attack"},
        {"RightHand/HookBtn", "Grapple"},      {"RightHand/SwitchWeaponBtn", "SwitchWeapon"},
        {"RightHand/GlideBtn", "Jump"},
        {"RightHand/Ability1Button", "Ability1"}, {"RightHand/Ability2Button", "Ability2"},
        {"RightHand/Ability3Button", "Ability3(true)"}, {"RightHand/Ability4Button", "Ability4"},
    };
    // Every tap gets a fresh finger number, so no touch can be taken for the continuation of an
    // earlier one.
    int finger = 1;
    for (const auto& c : cases) {
        Tap(c.path, finger++);
        EXPECT_EQ(Take(), Heard{c.event}) << c.path;
    }
    // The hook button acts only when the finger lifts.
    input().TouchDown(finger, CentreOf(Widget("RightHand/HookBtn")));
    Step(20);
    EXPECT_EQ(Take(), Heard{});
    input().TouchUp(finger++);
    Step();
    EXPECT_EQ(Take(), Heard{"Grapple"});

    // The context button in vehicle mode raises "Interact"; the aim button "Aim".
    auto* interact = Widget("RightHand/InteractBtn").GetComponent<InteractBtn>();
    // Passing true shows the vehicle button in place of the climb button; the frame after it lets
    // the newly shown widget come up before it is tapped.
    interact->Activate(true);
    Step();
    Tap("RightHand/InteractBtn/VehicleBtn", finger++);
    EXPECT_EQ(Take(), Heard{"Interact"});
    // There is no player here whose scoped weapon would show the aim button, so the test switches
    // it on by hand.
    Widget("RightHand/AimBtn").SetActive(true);
    Step();
    Tap("RightHand/AimBtn", finger++);
    EXPECT_EQ(Take(), Heard{"Aim"});

    // Compares addresses to check that the prefab's references point at the very widgets found by
    // path.
    auto* groups = Controls().GetComponent<CharacterControlUI>();
    EXPECT_EQ(groups->joystick.get(), &Widget("MovementJoystick"));
    EXPECT_EQ(groups->rotationJoystick.get(), &Widget("SwipeArea"));
    EXPECT_EQ(groups->rightHandControl.get(), &Widget("RightHand"));
}

class SwipeTest : public ControlsTest {
protected:
    float MouseX() { return input().GetAxis("VirtualMouseX"); }
    float MouseY() { return input().GetAxis("VirtualMouseY"); }
};

// The finger starts outside the swipe area, so it is tracking by position that must pick it up,
// not a press on the area.
TEST_F(SwipeTest, AFingerFromTheJoystickSideIsPickedUpWhenItMovesIntoTheRightHalf) {
    Controls();
    Step();
    // Half of the 1920 px width. The comparison is strict: x = 960 is not tracked, x = 1000 is.
    const float half = 960;
    input().TouchDown(1, oc::Vec2(300, 300));  // on the movement joystick
    Step();
    input().TouchMove(1, oc::Vec2(half, 300));  // exactly on the middle: not the right half
    Step();
    EXPECT_FALSE(RotationJoystick::isPointerDown());
    input().TouchMove(1, oc::Vec2(half + 40, 300));
    Step();
    EXPECT_TRUE(RotationJoystick::isPointerDown());
    EXPECT_EQ(RotationJoystick::delta(), oc::Vec2(0));  // the first tracked frame turns nothing
    EXPECT_EQ(MouseX(), 0);
    input().TouchMove(1, oc::Vec2(half + 40 + 32, 300 + 18));
    Step();
    // 32 px in 1/60 s over 1920 px, 18 px over 1080 px: 1 screen per second each way.
    EXPECT_NEAR(RotationJoystick::delta().x, 1, 1e-4);
    EXPECT_NEAR(RotationJoystick::delta().y, 1, 1e-4);
    // The axes are the swipe speed times a gain for each direction, so a speed of 1 reads as 4.5
    // across and 1.25 up.
    EXPECT_NEAR(MouseX(), 4.5f, 1e-3);
    EXPECT_NEAR(MouseY(), 1.25f, 1e-3);
    // The frame time cancels out in the ratio, 1.25 / 4.5 or about 0.278, which allows a tighter
    // tolerance.
    EXPECT_NEAR(MouseY() / MouseX(), 1.25f / 4.5f, 1e-4);
    // The axis reports movement within the frame, so a resting finger must bring it back to zero
    // although it is still down.
    Step();  // held still: stationary
    EXPECT_EQ(MouseX(), 0);
    input().TouchUp(1);
    Step();
    EXPECT_FALSE(RotationJoystick::isPointerDown());
}

// The stick's deflection stands in for a swipe speed and then passes through the same gains as a
// finger, so half a deflection down gives half the speed with a negative sign.
TEST_F(SwipeTest, TheGamepadsRightStickTurnsTheCameraLikeASteadySwipe) {
    Controls();
    Step();
    input().SetRightStick({1, -0.5f});
    Step();
    EXPECT_NEAR(MouseX(), RotationJoystick::kStickSwipeSpeed * RotationJoystick::kMouseXGain, 1e-3);
    EXPECT_NEAR(MouseY(), -0.5f * RotationJoystick::kStickSwipeSpeed * RotationJoystick::kMouseYGain, 1e-3);
    input().SetRightStick({0.1f, 0});  // inside the dead zone
    Step();
    EXPECT_EQ(MouseX(), 0);
}

TEST_F(SwipeTest, SlowSwipesReadAsNoneAndAPauseResetClearsTracking) {
    Controls();
    Step();
    // This finger lands in the right half directly; the 10 px move after it makes sure that
    // tracking has begun before the small moves are measured.
    input().TouchDown(1, oc::Vec2(1500, 500));
    Step();
    input().TouchMove(1, oc::Vec2(1510, 500));
    Step();
    ASSERT_TRUE(RotationJoystick::isPointerDown());
    // 0.3 px in a frame over 1920 px is 0.0094 screens per second: below the threshold.
    input().TouchMove(1, oc::Vec2(1510.3f, 500));
    Step();
    EXPECT_EQ(RotationJoystick::delta(), oc::Vec2(0));
    EXPECT_EQ(MouseX(), 0);
    // With the step before, this brackets the threshold: 0.3 px gives 0.0094 and reads as none,
    // 0.4 px gives 0.0125 and passes.
    input().TouchMove(1, oc::Vec2(1510.7f, 500));  // 0.4 px: 0.0125 screens per second
    Step();
    EXPECT_GT(RotationJoystick::delta().x, 0.01f);

    // A cancelled finger keeps the area tracking with no input until it is reset.
    input().TouchCancel(1);
    Step(3);
    EXPECT_TRUE(RotationJoystick::isPointerDown());
    EXPECT_EQ(RotationJoystick::delta(), oc::Vec2(0));
    // Takes effect at once, with no frame needed. A cancelled touch, unlike a lifted one, does not
    // end the tracking by itself.
    RotationJoystick::Instance()->Reset();
    EXPECT_FALSE(RotationJoystick::isPointerDown());
}

TEST_F(SwipeTest, TheMovementJoystickIsPublishedAsTheVirtualAxes) {
    Controls();
    Step();
    auto* stick = oc::Joystick::Find("Movement");
    ASSERT_NE(stick, nullptr);
    // Sets the value directly instead of dragging. Its length is exactly 1, so limiting it to the
    // unit circle would leave both numbers as they are.
    stick->SetValue(oc::Vec2(0.6f, -0.8f));
    Step();
    EXPECT_FLOAT_EQ(input().GetAxis("VirtualHorizontal"), 0.6f);
    EXPECT_FLOAT_EQ(input().GetAxis("VirtualVertical"), -0.8f);
    // The swipe area took half the screen.
    EXPECT_EQ(oc::RectTransform::Of(Widget("SwipeArea"))->size(), oc::Vec2(960, 1080));
}

TEST_F(ControlsTest, TheSwitchWeaponButtonIsGreyedWithOneWeaponAndTheAimButtonFollowsScopes) {
    // The stage comes before the controls, so the player's events exist by the time the widgets
    // start and subscribe.
    StandInPlayer& player = MakeStage();
    player.weaponSlots = 1;
    Controls();
    Step();
    auto& switchObject = Widget("RightHand/SwitchWeaponBtn");
    auto* button = switchObject.GetComponent<oc::Button>();
    auto* display = Widget("RightHand/SwitchWeaponBtn/Display").GetComponent<oc::Image>();
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(display->enabled());
    // The count must change before the event is raised, since the event is the widget's cue to
    // look at it. No frame is stepped, so the button has to react inside the event.
    player.weaponSlots = 2;
    player.finishEquip.Raise(3);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(display->enabled());
    player.weaponSlots = 1;
    player.unequip.Raise(3);
    EXPECT_FALSE(button->interactable);

    oc::Object& aim = Widget("RightHand/AimBtn");
    EXPECT_FALSE(aim.activeSelf());
    player.finishEquip.Raise(15);
    EXPECT_TRUE(aim.activeSelf());
    player.unequip.Raise(3);  // not a scoped weapon: stays
    EXPECT_TRUE(aim.activeSelf());
    player.unequip.Raise(15);
    EXPECT_FALSE(aim.activeSelf());
    // Equipping an ordinary weapon must hide the aim button by itself, even when no unequip of the
    // scoped one came first.
    player.finishEquip.Raise(15);
    player.finishEquip.Raise(3);
    EXPECT_FALSE(aim.activeSelf());

    // Destroyed widgets leave the inventory's events.
    world().DestroyImmediate(&Controls());
    EXPECT_TRUE(player.finishEquip.empty());
    EXPECT_TRUE(player.unequip.empty());
}

TEST_F(ControlsTest, JumpIconAndContextButtonModes) {
    Controls();
    auto* jump = Widget("RightHand/JumpBtn").GetComponent<JumpButtonUI>();
    // Blank sprites are enough, because the test compares just their addresses.
    oc::Sprite jumpIcon, flyIcon;
    oc::Sprite* jumpSprite = &jumpIcon;
    oc::Sprite* flySprite = &flyIcon;
    jump->jumpSprite = jumpSprite;
    jump->flySprite = flySprite;
    // The empty sprite serves as a marker: if it is still empty after the call, the icon was not
    // assigned again.
    jump->icon->sprite = nullptr;
    jump->SwitchIcon(true);  // already the jump icon: nothing
    EXPECT_EQ(jump->icon->sprite, nullptr);
    jump->SwitchIcon(false);
    EXPECT_EQ(jump->icon->sprite, flySprite);
    // State 1 goes with the fly icon and state 0 with the jump icon.
    EXPECT_EQ(jump->state, 1);
    jump->SwitchIcon(true);
    EXPECT_EQ(jump->icon->sprite, jumpSprite);
    EXPECT_EQ(jump->state, 0);
    // The sprites are locals that die before the engine does, so the icon must let go of them.
    jump->icon->sprite = nullptr;

    auto* interact = Widget("RightHand/InteractBtn").GetComponent<InteractBtn>();
    oc::Object& climb = interact->climbBtn->object();
    oc::Object& vehicle = interact->vehicleBtn->object();
    // False selects the climb button and true the vehicle button; either call must also switch the
    // other one off.
    interact->Activate(false);
    EXPECT_TRUE(interact->object().activeSelf());
    EXPECT_TRUE(climb.activeSelf());
    EXPECT_FALSE(vehicle.activeSelf());
    interact->Activate(true);
    EXPECT_FALSE(climb.activeSelf());
    EXPECT_TRUE(vehicle.activeSelf());
    // Both children go off along with their parent, so neither mode is still marked active when
    // the button is next shown.
    interact->Deactivate();
    EXPECT_FALSE(interact->object().activeSelf());
    EXPECT_FALSE(climb.activeSelf());
    EXPECT_FALSE(vehicle.activeSelf());
}

}  // namespace
