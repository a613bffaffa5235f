/*
 * Checks the spotlight that lifts one interface element onto its own canvas above a dimming
 * backdrop and later puts it back where it was. The fixture builds a bare HUD and spotlight by
 * hand; a test focuses a button or the minimap, then compares parents, sibling order and
 * transforms, and sends presses through the UI system. The tests end a focus by a press on the
 * element, by UnFocus, by a second Focus, by hiding the HUD and by hiding or destroying the
 * element. The ring moves onto the focused element, so it too has to be brought back each time.
 * The last test repeats the essentials on the HUD prefab from the content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/UIControl.h"
#include "game/overlays/UIFocusUtility.h"
#include "support/TempDir.h"
#include "support/ContentConfig.h"

namespace {

// A HUD canvas with a row of three buttons and a minimap, and the spotlight on its own
// canvas above it: a full-screen backdrop, a ring and a pointer.
struct UIFocusTest : ::testing::Test {
    oc::Engine engine;
    // Bound to the engine's world, so engine has to stay declared before it: members are
    // initialised in the order of declaration. The objects pointed to below belong to this world.
    oc::World& w = engine.world();
    oc::Object* hud = nullptr;
    oc::Object* row = nullptr;
    oc::Object* buttons[3] = {};
    oc::Object* minimap = nullptr;
    oc::Object* focusObj = nullptr;
    UIFocusUtility* focus = nullptr;
    int presses = 0;
    int backdropPresses = 0;

    static oc::RectTransform* Rect(oc::Object* o, oc::Vec2 size, oc::Vec2 at = {0, 0}) {
        auto* r = o->AddComponent<oc::RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(at);
        return r;
    }
    // With the anchors on the parent's opposite corners and no extra size, the rect is exactly as
    // large as its parent and follows it.
    static oc::RectTransform* FullScreen(oc::Object* o) {
        auto* r = o->AddComponent<oc::RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        return r;
    }

    void SetUp() override {
        // A fixed screen size comes before any canvas is made, so the positions the tests press do
        // not depend on a default.
        engine.system<oc::InputSystem>()->SetScreenSize(1920, 1080);
        hud = w.CreateObject("HUD");
        hud->AddComponent<oc::RectTransform>();
        hud->AddComponent<oc::Canvas>();
        hud->AddComponent<oc::CanvasScaler>();
        row = w.CreateObject("Row", &hud->transform());
        Rect(row, {600, 200}, {400, -300});
        for (int i = 0; i < 3; ++i) {
            buttons[i] = w.CreateObject("Btn" + std::to_string(i), &row->transform());
            // The centres lie at -200, 0 and 200. Buttons 150 wide leave gaps of 50, so a press on
            // one centre cannot hit a neighbour.
            Rect(buttons[i], {150, 150}, {-200.0f + 200.0f * static_cast<float>(i), 0});
            buttons[i]->AddComponent<oc::Image>();
            buttons[i]->AddComponent<oc::Button>()->onClick.Subscribe([this] { ++presses; });
        }
        // Turned and unevenly scaled on purpose: a focus that gave back only the position would
        // fail the exact comparisons of rotation and scale.
        buttons[1]->transform().SetLocalEulerAngles({0, 0, 15});
        buttons[1]->transform().SetLocalScale({1.2f, 0.8f, 1});
        minimap = w.CreateObject("Minimap", &hud->transform());
        Rect(minimap, {300, 300}, {-700, 300});
        minimap->AddComponent<oc::Image>();

        focusObj = w.CreateObject("UIFocus", &hud->transform());
        FullScreen(focusObj);
        auto* canvas = focusObj->AddComponent<oc::Canvas>();
        // A canvas nested in the HUD's canvas needs this to be sorted by its own order instead of
        // its parent's.
        canvas->overrideSorting = true;
        oc::Object* bg = w.CreateObject("Background", &focusObj->transform());
        FullScreen(bg);
        bg->AddComponent<oc::Image>()->color = {0, 0, 0, 0.6f};
        auto* bgButton = bg->AddComponent<oc::Button>();
        bgButton->onClick.Subscribe([this] { ++backdropPresses; });
        oc::Object* ring = w.CreateObject("Ring", &focusObj->transform());
        Rect(ring, {200, 200});
        oc::Object* pointer = w.CreateObject("Pointer", &focusObj->transform());
        Rect(pointer, {80, 80});
        pointer->AddComponent<oc::Image>()->raycastTarget = false;  // the hand points, it takes no press
        focus = focusObj->AddComponent<UIFocusUtility>();
        focus->canvas = canvas;
        focus->background = bgButton;
        focus->ring = ring->AddComponent<oc::Image>();
        focus->pointer = pointer;
        focus->SetRingColor({1, 1, 1, 1});
        focus->SetCanvasOrder(5);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
    // element is turned or scaled.
    static oc::Vec2 Centre(const oc::Object* o) {
        oc::Vec3 c[4];
        oc::RectTransform::Of(*o)->GetWorldCorners(c);
        return oc::Vec2((c[0] + c[2]) * 0.5f);
    }
    bool Clicks(oc::Vec2 at) { return engine.system<oc::UISystem>()->ClickAt(at); }
    oc::Transform& focusCanvas() { return focusObj->transform(); }
};

TEST_F(UIFocusTest, AFocusedButtonIsPressedAboveTheBackdropAndGoesBackExactly) {
    oc::Object* b = buttons[1];
    oc::Transform& t = b->transform();
    // The local values are taken before the lift, since reparenting has to change them to keep the
    // button at the same place on screen.
    const oc::Vec3 pos = t.localPosition();
    const oc::Quat rot = t.localRotation();
    const oc::Vec3 scale = t.localScale();
    const oc::Vec2 onScreen = Centre(b);
    EXPECT_FALSE(focus->background->object().activeSelf()) << "idle: no backdrop";

    // The three flags are the ring, the pointer and the backdrop, in that order.
    focus->Focus(*b->GetComponent<oc::Button>(), true, true, true);
    Frames(1);
    EXPECT_EQ(t.parent(), &focusCanvas());
    // The backdrop, the button, the pointer (the ring went onto the button).
    ASSERT_EQ(focusCanvas().childCount(), 3u);
    EXPECT_EQ(focusCanvas().GetChild(1), &t) << "drawn above the backdrop";
    EXPECT_EQ(focusCanvas().GetChild(2), &focus->pointer->transform()) << "the pointer on top";
    EXPECT_NEAR(glm::distance(Centre(b), onScreen), 0, 0.01f) << "keeps its place on screen";
    EXPECT_NEAR(glm::distance(focus->pointer->transform().position(), t.position()), 0, 0.01f);
    EXPECT_EQ(focus->ring->transform().parent(), &t) << "the ring surrounds it";
    EXPECT_TRUE(focus->ring->object().activeInHierarchy());
    EXPECT_TRUE(focus->pointer->activeInHierarchy());
    EXPECT_TRUE(focus->background->object().activeInHierarchy());
    EXPECT_EQ(focus->canvas->sortingOrder, 5);

    // The rest of the screen is dimmed: a press beside the button lands on the backdrop.
    Clicks(Centre(buttons[0]));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(backdropPresses, 1);

    // Presses the point measured before the lift, which works only because the lifted button has
    // kept its place.
    ASSERT_TRUE(Clicks(onScreen));
    EXPECT_EQ(presses, 1) << "the button's own action";
    EXPECT_EQ(backdropPresses, 1);
    EXPECT_EQ(t.parent(), &row->transform());
    EXPECT_EQ(t.GetSiblingIndex(), 1);
    // Compared exactly and not within a tolerance: values worked out again through the two
    // parents' transforms could differ by rounding, so the stored ones have to come back.
    EXPECT_EQ(t.localPosition(), pos);
    EXPECT_EQ(t.localRotation(), rot);
    EXPECT_EQ(t.localScale(), scale);
    EXPECT_FALSE(focus->ring->object().activeSelf());
    EXPECT_FALSE(focus->pointer->activeSelf());
    EXPECT_FALSE(focus->background->object().activeSelf());
    EXPECT_EQ(focus->ring->transform().parent(), &focusCanvas());
    EXPECT_FALSE(focus->isFocused());

    // The listener went with the focus: a later press only does the button's action.
    const std::size_t before = b->GetComponent<oc::Button>()->onClick.size();
    b->GetComponent<oc::Button>()->Click();
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(b->GetComponent<oc::Button>()->onClick.size(), before);
}

TEST_F(UIFocusTest, FlagsChooseWhatShows) {
    struct Case {
        bool ring, pointer, bg;
    };
    // No UnFocus comes between the cases, so each Focus has to undo the one before it. Each case
    // also turns on a single part, which would expose two flags being swapped.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        focus->Focus(minimap->transform(), c.ring, c.pointer, c.bg);
        EXPECT_EQ(focus->ring->object().activeSelf(), c.ring);
        EXPECT_EQ(focus->pointer->activeSelf(), c.pointer);
        EXPECT_EQ(focus->background->object().activeSelf(), c.bg);
    }
    focus->UnFocus();
    // After three focuses in a row the minimap still returns to the HUD. Had a later focus taken
    // the spotlight's canvas for the original parent, it would end up there.
    EXPECT_EQ(minimap->transform().parent(), &hud->transform());
}

TEST_F(UIFocusTest, HidingTheHudWhileTheMinimapIsInFocusEndsItAtOnce) {
    const int index = minimap->transform().GetSiblingIndex();
    focus->Focus(minimap->transform(), true, true, true);
    EXPECT_EQ(minimap->transform().parent(), &focusCanvas());
    // The spotlight is itself a child of the HUD, so it is switched off along with it and no later
    // frame of its own could clean up. No frame is stepped before the checks, so the focus has to
    // end within this call.
    hud->SetActive(false);
    EXPECT_FALSE(focus->isFocused());
    EXPECT_EQ(minimap->transform().parent(), &hud->transform());
    EXPECT_EQ(minimap->transform().GetSiblingIndex(), index);
    EXPECT_FALSE(focus->background->object().activeSelf());
    // Showing the HUD again must not bring the backdrop back: it would dim the screen and catch
    // presses with no lifted element left to end it.
    hud->SetActive(true);
    Frames(2);
    EXPECT_TRUE(minimap->activeInHierarchy());
    EXPECT_FALSE(focus->background->object().activeSelf()) << "no backdrop without its element";
}

TEST_F(UIFocusTest, AnElementThatGoesAwayEndsTheFocusWithinAFrame) {
    focus->Focus(minimap->transform(), false, true, true);
    Frames(1);
    ASSERT_TRUE(focus->isFocused());
    // Here only the element goes and the spotlight stays active, so it is the watch that has to
    // notice, one frame later.
    minimap->SetActive(false);
    Frames(1);
    EXPECT_FALSE(focus->isFocused());
    EXPECT_FALSE(focus->background->object().activeSelf());
    EXPECT_EQ(minimap->transform().parent(), &hud->transform());

    // Destroyed while in focus: the ring is taken back before it goes with the element.
    minimap->SetActive(true);
    focus->Focus(minimap->transform(), true, true, true);
    // At this moment the ring is a child of the minimap and would be destroyed with it. The check
    // that focus->ring still holds an object proves that it was moved away in time.
    w.Destroy(minimap);
    Frames(2);
    EXPECT_FALSE(focus->isFocused());
    ASSERT_TRUE(focus->ring);
    EXPECT_EQ(focus->ring->transform().parent(), &focusCanvas());
    EXPECT_FALSE(focus->background->object().activeSelf());
}

TEST_F(UIFocusTest, FocusingTwiceLeavesOnlyTheSecondWithOneWatch) {
    focus->Focus(*buttons[0]->GetComponent<oc::Button>(), true, true, true);
    focus->Focus(*buttons[2]->GetComponent<oc::Button>(), true, true, true);
    EXPECT_EQ(buttons[0]->transform().parent(), &row->transform());
    EXPECT_EQ(buttons[0]->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(buttons[2]->transform().parent(), &focusCanvas());
    // Each Focus needs a watch on its element. If the first were left running, there would be two,
    // and the old one could end a focus that is no longer its own.
    EXPECT_EQ(focus->routineCount(), 1u);
    EXPECT_EQ(focus->lastFocusButton.get(), buttons[2]->GetComponent<oc::Button>());

    // The first button no longer ends the focus.
    buttons[0]->GetComponent<oc::Button>()->Click();
    // The first button's listener has to go when the second focus replaces it, otherwise this
    // press would put the wrong element back.
    EXPECT_TRUE(focus->isFocused());
    buttons[2]->GetComponent<oc::Button>()->Click();
    EXPECT_FALSE(focus->isFocused());
    EXPECT_EQ(buttons[2]->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(focus->routineCount(), 0u);

    // Left in focus: tearing the world down with an element lifted must be safe.
    focus->Focus(*buttons[1]->GetComponent<oc::Button>(), true, true, true);
}

// The HUD as the content builds it: its spotlight is ready, idle, and draws above the HUD.
TEST(UIFocusHudTest, TheHudsSpotlightDrawsTheMinimapAboveItsBackdrop) {
    // Declared before the engine, whose configuration points into it, and therefore destroyed
    // after it.
    oc::test::TempDir dir;
    oc::Engine engine(oc::test::ContentConfig(dir.path()));
    engine.system<oc::InputSystem>()->SetScreenSize(1920, 1080);
    oc::Object* hud = engine.assets().Instantiate("Prefab/UI/HUD");
    ASSERT_NE(hud, nullptr);
    engine.Step(1.0 / 30);
    auto* ui = hud->GetComponent<UIControl>();
    ASSERT_TRUE(ui && ui->uIFocusUtility && ui->minimap);
    UIFocusUtility& focus = *ui->uIFocusUtility;
    ASSERT_TRUE(focus.canvas && focus.background && focus.ring && focus.pointer);
    EXPECT_TRUE(focus.object().activeInHierarchy()) << "its watch needs it active";
    EXPECT_TRUE(focus.canvas->isSortingCanvas());
    // The spotlight has to be above the HUD as delivered, before SetCanvasOrder below changes its
    // order.
    EXPECT_GT(focus.canvas->sortingOrder, hud->GetComponent<oc::Canvas>()->sortingOrder);
    EXPECT_FALSE(focus.background->object().activeSelf());
    EXPECT_FALSE(focus.ring->object().activeSelf());
    EXPECT_FALSE(focus.pointer->activeSelf());

    focus.SetRingColor({1, 1, 1, 1});
    focus.SetCanvasOrder(1);
    focus.Focus(ui->minimap->transform(), true, true, true);
    engine.Step(1.0 / 30);
    std::vector<oc::Graphic*> order;
    engine.system<oc::UISystem>()->CollectDrawOrder(order);
    // Gives the place in the drawing order, where a higher number is drawn later and so on top. An
    // image that is not drawn gives order.size().
    auto at = [&](const oc::Object& o) {
        return std::find(order.begin(), order.end(), o.GetComponent<oc::Image>()) - order.begin();
    };
    const auto backdrop = at(focus.background->object());
    // Proves that the backdrop is really drawn, so that its place can serve as the mark the
    // minimap is compared with.
    EXPECT_LT(backdrop, static_cast<long>(order.size()));
    EXPECT_GT(at(*ui->minimap), backdrop) << "the minimap over the dimmed screen";
    focus.UnFocus();
    EXPECT_EQ(ui->minimap->transform().parent(), &hud->transform());
}

}  // namespace
