/*
 * Drives the input system with simulated keys, gamepad controls and touches, and checks what
 * reaches actions, virtual axes, an on-screen stick and an on-screen button. Input set between
 * frames shows up with the next Engine::Step, so the tests set, step and then check. A binding
 * ties a control path to an action, and the on-screen button works the control its path names, so
 * a touch can set off the same action as a real gamepad. Definitions are read from JSON text,
 * directly or as an asset in a content directory, and their error reports are tested too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/Assets.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/ControlPath.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputDefinitionError.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace oc {
namespace {

constexpr double kFrame = 1.0 / 60;

// Ability is bound to a stick direction, which acts as a button once the stick is pushed far
// enough, and ActiveCursor to the combined key ctrl, which a test presses through rightCtrl.
constexpr const char* kDefinition = R"({
  "name": "TestControl",
  "maps": [{"name": "PlayerControl", "actions": [
    {"name": "Jump", "type": "Button", "bindings": ["<Gamepad>/buttonWest", "<Keyboard>/space"]},
    {"name": "Ability", "type": "Button", "bindings": ["<Gamepad>/leftStick/down", "<Keyboard>/1"]},
    {"name": "ActiveCursor", "type": "Button", "bindings": ["<Keyboard>/ctrl"]},
    {"name": "SwitchWeapon", "type": "Button", "bindings": ["<Keyboard>/q", "<Gamepad>/dpad/right"]}]}]})";

// Reads kDefinition, enables its map and records events as text, Jump+ for performed and Jump- for
// cancelled. Members are destroyed in reverse order, so actions goes before the asset it was built
// from, and both go before the engine.
struct ActionFixture : ::testing::Test {
    Engine e;
    // Initialised from e, so it has to stay declared after it.
    InputSystem& in = *e.system<InputSystem>();
    std::unique_ptr<InputActionAsset> asset;
    std::unique_ptr<InputActions> actions;
    std::vector<std::string> heard;

    void SetUp() override {
        std::string error;
        asset = InputActionAsset::FromText(kDefinition, error);
        ASSERT_TRUE(asset) << error;
        EXPECT_TRUE(asset->Problems().empty());
        actions = std::make_unique<InputActions>(*asset);
        InputActionMap& map = actions->actionMap("PlayerControl");
        map.Enable();
        for (const auto& a : map.actions()) {
            // Each handler keeps its own copy of the name, so it does not depend on the loop
            // variable.
            const std::string n = a->name();
            a->performed.Subscribe([this, n] { heard.push_back(n + "+"); });
            a->cancelled.Subscribe([this, n] { heard.push_back(n + "-"); });
        }
    }
    // Empties the list as it returns it, so each check sees only the events since the last one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

TEST_F(ActionFixture, KeyboardAndGamepadBindingsShareOnePressAndRelease) {
    using V = std::vector<std::string>;
    InputAction& jump = actions->actionMap("PlayerControl").action("Jump");
    in.SetKey("space", true);
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{"Jump+"});
    EXPECT_TRUE(jump.WasPressedThisFrame());
    in.SetGamepadButton("buttonWest", true);  // a second control while the first is held
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{});
    EXPECT_FALSE(jump.WasPressedThisFrame());
    // Jump is still held through the gamepad, so this release is silent; the action is cancelled
    // only when the last of its controls is let go.
    in.SetKey("space", false);
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{});
    EXPECT_TRUE(jump.IsPressed());
    in.SetGamepadButton("buttonWest", false);
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{"Jump-"});
    EXPECT_TRUE(jump.WasReleasedThisFrame());

    // The gamepad alone, then the keyboard alone.
    in.SetGamepadButton("buttonWest", true);
    e.Step(kFrame);
    in.SetGamepadButton("buttonWest", false);
    e.Step(kFrame);
    in.SetKey("space", true);
    e.Step(kFrame);
    in.SetKey("space", false);
    e.Step(kFrame);
    // Nothing was taken during the four steps, so the list shows all four events in order. Each
    // device must be able to press and release the action by itself.
    EXPECT_EQ(Take(), (V{"Jump+", "Jump-", "Jump+", "Jump-"}));
}

TEST_F(ActionFixture, StickDirectionsCombinedKeysAndDisabledMaps) {
    using V = std::vector<std::string>;
    in.SetLeftStick(Vec2(0.1f, -0.4f));  // below the press point
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{});
    // Down is negative y. A value of -0.4 gave no press and -0.8 does, so the press point lies
    // between them, and the slight sideways 0.1 must not matter.
    in.SetLeftStick(Vec2(0.1f, -0.8f));
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{"Ability+"});
    in.SetLeftStick(Vec2(0));
    in.SetKey("rightCtrl", true);
    in.SetControl("<Gamepad>/dpad/right", 1);
    e.Step(kFrame);
    // Three controls changed before a single step, so one frame delivers all three events, and the
    // comparison covers their order too.
    EXPECT_EQ(Take(), (V{"Ability-", "ActiveCursor+", "SwitchWeapon+"}));
    EXPECT_TRUE(in.GetKey("ctrl"));

    actions->actionMap("PlayerControl").Disable();  // held actions are released
    // There is no step in between: Disable itself sends the cancelled events.
    EXPECT_EQ(Take(), (V{"ActiveCursor-", "SwitchWeapon-"}));
    in.ReleaseAll();
    e.Step(kFrame);
    in.SetKey("space", true);
    e.Step(kFrame);
    EXPECT_EQ(Take(), V{});
    // With the map disabled no action hears the key, but direct key queries still see it.
    EXPECT_TRUE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.anyKeyDown());
}

TEST_F(ActionFixture, MissingMapOrActionIsAnErrorOfTheDefinition) {
    try {
        actions->actionMap("Vehicle");
        FAIL() << "no error for a missing map";
    } catch (const InputDefinitionError& err) {
        EXPECT_STREQ(err.what(), "input definition \"TestControl\" has no action map \"Vehicle\"");
    }
    EXPECT_THROW(actions->actionMap("PlayerControl").action("Fly"), InputDefinitionError);
    EXPECT_TRUE(e.log().Contains("action map \"PlayerControl\" has no action \"Fly\""));
    // The Find functions answer the same missing names with null, where actionMap and action
    // throw.
    EXPECT_EQ(actions->FindActionMap("Vehicle"), nullptr);
    EXPECT_EQ(actions->actionMap("PlayerControl").FindAction("Fly"), nullptr);
}

TEST(InputDefinition, BrokenDefinitionsAreReportedClearly) {
    Engine e;
    struct Case {
        const char* text;
        const char* error;  // empty: it reads, with `problem` listed
        const char* problem;
    };
    // The first three are refused outright: broken JSON, a missing name, and a string where an
    // array is needed. The last three are read, and each has a single flaw that Problems() must
    // list.
    const Case cases[] = {
        {"{", "not valid JSON", ""},
        {R"({"maps": []})", "needs a \"name\"", ""},
        {R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": "X", "bindings": "x"}]}]})",
         "expected an array", ""},
        {R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": "X", "bindings": ["<Keyboard>/nope"]}]}]})", "",
         "unknown control path \"<Keyboard>/nope\""},
        {R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": "X", "type": "Value"}]}]})", "",
         "unknown action type \"Value\""},
        {R"({"name": "A", "maps": [{"name": "M"}, {"name": "M"}]})", "", "two action maps named \"M\""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto asset = InputActionAsset::FromText(c.text, error);
        // An empty text starts with its terminator, so a zero first character marks a case that
        // should be read.
        if (*c.error) {
            EXPECT_EQ(asset, nullptr) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_NE(asset, nullptr) << error;
        const auto problems = asset->Problems();
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    // A bad binding is left out; the rest of the action still works.
    std::string error;
    auto asset = InputActionAsset::FromText(
        R"({"name": "A", "maps": [{"name": "M", "actions": [{"name": "X", "bindings": ["<Keyboard>/nope", "<Keyboard>/x"]}]}]})",
        error);
    InputActions actions(*asset);
    EXPECT_TRUE(e.log().Contains("unknown control path \"<Keyboard>/nope\""));
    EXPECT_EQ(actions.actionMap("M").action("X").bindings(), std::vector<std::string>{"<Keyboard>/x"});
}

TEST(InputDefinition, LoadsAsADataAssetFromContent) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    const fs::path dir = fs::temp_directory_path() / ("oc_input_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the engine reads it.
    std::ofstream(dir / "project.json") << "{}";
    std::ofstream(dir / "data" / "input.json")
        << R"({"assets": [{"type": "InputActionAsset", "name": "CombatControl", "maps": [{"name": "PlayerControl",
              "actions": [{"name": "Attack", "type": "Button", "bindings": ["<Gamepad>/buttonEast", "<Keyboard>/x"]}]}]}]})";
    {
        // The scope ends the engine before its content directory is removed below.
        Engine e(EngineConfig{.seed = 1, .dataDir = {}, .contentDir = dir});
        ASSERT_TRUE(e.assets().errors().empty()) << e.assets().errors().front();
        // Looked up by the name given inside the JSON, not by the file name input.json.
        auto* asset = e.assets().Find<InputActionAsset>("CombatControl");
        ASSERT_NE(asset, nullptr);
        InputActions actions(*asset);
        actions.actionMap("PlayerControl").Enable();
        int attacks = 0;
        actions.actionMap("PlayerControl").action("Attack").performed.Subscribe([&] { ++attacks; });
        e.system<InputSystem>()->SetKey("x", true);
        e.Step(kFrame);
        EXPECT_EQ(attacks, 1);
    }
    fs::remove_all(dir);
}

TEST(Touches, PhasesOverFrames) {
    Engine e;
    InputSystem& in = *e.system<InputSystem>();
    // Gives -1 for an id that is not listed, the same value as kGone, so that a missing touch can
    // be compared like a phase.
    auto phaseOf = [&](int id) { return in.FindTouch(id) ? static_cast<int>(in.FindTouch(id)->phase) : -1; };
    constexpr int kGone = -1;

    in.TouchDown(7, Vec2(100, 100));
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(7), static_cast<int>(TouchPhase::Began));
    EXPECT_EQ(in.FindTouch(7)->deltaPosition, Vec2(0));
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(7), static_cast<int>(TouchPhase::Stationary));
    in.TouchMove(7, Vec2(130, 90));
    e.Step(kFrame);
    ASSERT_EQ(phaseOf(7), static_cast<int>(TouchPhase::Moved));
    // From (100, 100) to (130, 90).
    EXPECT_EQ(in.FindTouch(7)->deltaPosition, Vec2(30, -10));
    EXPECT_FLOAT_EQ(in.FindTouch(7)->deltaTime, static_cast<float>(kFrame));

    in.TouchDown(8, Vec2(500, 500));  // a second finger, listed after the first
    in.TouchUp(7);
    e.Step(kFrame);
    // A lifted finger stays listed for the frame that reports Ended, so both count here; finger 7
    // is gone one step later.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].fingerId, 7);
    EXPECT_EQ(phaseOf(7), static_cast<int>(TouchPhase::Ended));
    EXPECT_EQ(phaseOf(8), static_cast<int>(TouchPhase::Began));
    in.TouchCancel(8);
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(7), kGone);
    EXPECT_EQ(phaseOf(8), static_cast<int>(TouchPhase::Cancelled));
    e.Step(kFrame);
    EXPECT_EQ(in.touchCount(), 0);

    // A tap shorter than a frame still begins, then ends.
    in.TouchDown(9, Vec2(10, 10));
    in.TouchUp(9);
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(9), static_cast<int>(TouchPhase::Began));
    // No new input came since the last step: the release was held back for a frame, so code that
    // looks once per frame sees both phases.
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(9), static_cast<int>(TouchPhase::Ended));
    e.Step(kFrame);
    EXPECT_EQ(phaseOf(9), kGone);
}

TEST(VirtualAxes, CreatedOnceAndReusedByName) {
    Engine e;
    InputSystem& in = *e.system<InputSystem>();
    EXPECT_EQ(in.FindAxis("VirtualHorizontal"), nullptr);
    VirtualAxis& a = in.GetOrCreateAxis("VirtualHorizontal");
    a.Update(-0.5f);
    // Compares addresses: asking again must give the existing axis, so that references already
    // held stay in use.
    EXPECT_EQ(&in.GetOrCreateAxis("VirtualHorizontal"), &a);
    EXPECT_FLOAT_EQ(in.GetAxis("VirtualHorizontal"), -0.5f);
    // An unknown axis reads as 0 and is no error.
    EXPECT_FLOAT_EQ(in.GetAxis("Missing"), 0);
    in.SetScreenSize(1280, 720);
    in.SetScreenSize(0, 720);  // refused
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

struct HudFixture : ::testing::Test {
    Engine e;
    InputSystem& in = *e.system<InputSystem>();
    Object* canvas = nullptr;

    void SetUp() override {
        canvas = e.world().CreateObject("HUD");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    // The position counts from the centre of the canvas in reference units, where 1920 by 1080
    // fills it; the tests work out their touch points from that.
    Object* Widget(const char* name, Vec2 pos, Vec2 size) {
        Object* o = e.world().CreateObject(name, &canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }
};

TEST_F(HudFixture, JoystickFollowsItsFingerAndRecentres) {
    in.SetScreenSize(960, 540);  // half the reference size: the range shrinks with it
    Object* o = Widget("Stick", Vec2(-600, -200), Vec2(300, 300));
    auto* stick = o->AddComponent<Joystick>();
    stick->handleRange = 100;
    ASSERT_EQ(Joystick::Find("Movement"), stick);
    // At half size the offset (-600, -200) becomes (-300, -100) from the screen centre (480, 270),
    // which puts the stick at (180, 170).
    const Vec2 centre(480 - 300, 270 - 100);

    // The range of 100 shrinks to 50 pixels, so 25 pixels to the right read as 0.5.
    in.TouchDown(1, centre + Vec2(25, 0));
    e.Step(kFrame);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4);
    in.TouchMove(1, centre + Vec2(0, -200));  // far outside: clamped to the circle
    e.Step(kFrame);
    EXPECT_NEAR(stick->Vertical(), -1, 1e-4);
    EXPECT_NEAR(stick->Horizontal(), 0, 1e-4);
    // Arrives before the same step as the first finger's release. The stick must end up free and
    // centred and not pass to the finger resting on it.
    in.TouchDown(2, centre);  // another finger does not take it over
    in.TouchUp(1);
    e.Step(kFrame);
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_FALSE(stick->isHeld());

    // The vector (3, 4) has length 5 and is cut to length 1, giving (0.6, 0.8).
    stick->SetValue(Vec2(3, 4));  // the autopilot's thumb
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-4);
    stick->Reset();
    EXPECT_EQ(stick->Direction(), Vec2(0));
    // An inactive stick drops out of the lookup, although its component still exists.
    o->SetActive(false);
    EXPECT_EQ(Joystick::Find("Movement"), nullptr);
}

TEST_F(HudFixture, OnScreenButtonActsAsItsControlUnlessCovered) {
    std::string error;
    auto asset = InputActionAsset::FromText(kDefinition, error);
    InputActions actions(*asset);
    actions.Enable();
    int jumps = 0, releases = 0;
    actions.actionMap("PlayerControl").action("Jump").performed.Subscribe([&] { ++jumps; });
    actions.actionMap("PlayerControl").action("Jump").cancelled.Subscribe([&] { ++releases; });

    Object* o = Widget("JumpBtn", Vec2(700, -300), Vec2(200, 200));
    o->AddComponent<OnScreenButton>()->controlPath = "<Gamepad>/buttonWest";
    // Takes the screen as 1920 by 1080, with its centre at (960, 540), so the button's middle is
    // at (1660, 240).
    const Vec2 at(960 + 700, 540 - 300);
    in.TouchDown(1, at);
    e.Step(kFrame);
    EXPECT_EQ(jumps, 1);
    // A frame with the finger held; a repeated press here would spoil the count of 2 expected
    // further down.
    e.Step(kFrame);
    in.TouchUp(1);
    e.Step(kFrame);
    EXPECT_EQ(releases, 1);

    // Press and Release work without a touch. Each is followed by a step, so the action hears them
    // in separate frames.
    o->GetComponent<OnScreenButton>()->Press();
    e.Step(kFrame);
    o->GetComponent<OnScreenButton>()->Release();
    e.Step(kFrame);
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(releases, 2);

    // A pop-up over the button takes the touch.
    Widget("Popup", Vec2(0), Vec2(1920, 1080));
    // The same point as before, but the pop-up was added to the canvas after the button and covers
    // it, so the count must stay at 2.
    in.TouchDown(2, at);
    e.Step(kFrame);
    EXPECT_EQ(jumps, 2);
}

TEST(ControlPath, NamesResolveIgnoringCase) {
    EXPECT_EQ(ControlPath::Resolve("<Keyboard>/space"), ControlPath::Resolve("<keyboard>/SPACE"));
    EXPECT_EQ(ControlPath::Name(ControlPath::Resolve("<gamepad>/buttoneast")), "<Gamepad>/buttonEast");
    // Empty text, a device without a control, a mouse path, a stick without a direction, and a
    // device without its angle brackets: each resolves to -1.
    for (const char* bad : {"", "<Keyboard>", "<Mouse>/left", "<Gamepad>/leftStick", "Keyboard/x"})
        EXPECT_EQ(ControlPath::Resolve(bad), -1) << bad;
}

}  // namespace
}  // namespace oc
