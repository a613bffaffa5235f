/*
 * Checks layout, hit testing, clicks, toggles, label text and template loading against a real
 * Engine built afresh for each test. MakeCanvas and MakeElement build small object trees; points
 * then go through UISystem or InputSystem, and the hits, events or corner positions that come back
 * are compared. Expected pixels are worked out for a 1920 x 1080 screen, which the tests that
 * never call SetScreenSize take from the engine's default. Layout and hits are mostly read
 * straight after a change, with no frame in between; a Step comes in where a component is
 * destroyed or touch input has to be processed.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace oc {
namespace {

constexpr double kFrame = 1.0 / 60;

// No RectTransform is added here, yet the layout tests read one from the canvas object, so they
// rely on the canvas components bringing it along.
Object* MakeCanvas(Engine& e, const char* name, int order) {
    Object* o = e.world().CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    o->AddComponent<CanvasScaler>();
    return o;
}

// The anchors and pivot keep their defaults, which makes pos an offset from the parent's centre:
// under a 1920 x 1080 canvas, (100, 0) puts the element's centre at screen point (1060, 540).
Object* MakeElement(Engine& e, Object* parent, const char* name, Vec2 pos, Vec2 size) {
    Object* o = e.world().CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<RectTransform>();
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    o->AddComponent<Image>();
    return o;
}

UISystem& UI(Engine& e) { return *e.system<UISystem>(); }

TEST(CanvasLayout, ScalerMapsReferenceLayoutOntoAnyScreen) {
    Engine e;
    e.system<InputSystem>()->SetScreenSize(960, 540);
    Object* canvas = MakeCanvas(e, "HUD", 0);
    // A 200 x 100 box anchored to the top-right corner, its pivot on that corner.
    Object* box = e.world().CreateObject("Box", &canvas->transform());
    auto* r = box->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = Vec2(1, 1);
    r->sizeDelta = Vec2(200, 100);
    r->SetAnchoredPosition(Vec2(0, 0));

    // Both axes give the same ratio, 960 / 1920 = 540 / 1080 = 0.5, so the result does not depend
    // on how the scaler weighs width against height.
    EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->ComputeScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->size(), Vec2(1920, 1080));
    Vec3 c[4];
    r->GetWorldCorners(c);
    // The box is 200 x 100 in canvas units and half that in pixels: 960 - 100 = 860 and 540 - 50 =
    // 490.
    EXPECT_NEAR(c[0].x, 860, 1e-3);  // bottom-left in screen pixels
    EXPECT_NEAR(c[0].y, 490, 1e-3);
    EXPECT_NEAR(c[2].x, 960, 1e-3);  // top-right is the screen's corner
    EXPECT_NEAR(c[2].y, 540, 1e-3);

    Vec2 local;
    ASSERT_TRUE(r->ScreenPointToLocalPoint(Vec2(910, 515), local));
    // Local points are measured from the pivot in canvas units, so the pixel offset is divided by
    // the scale: (910 - 960) / 0.5 = -100 and (515 - 540) / 0.5 = -50.
    EXPECT_NEAR(local.x, -100, 1e-3);
    EXPECT_NEAR(local.y, -50, 1e-3);
    EXPECT_TRUE(r->ContainsScreenPoint(Vec2(959, 539)));
    EXPECT_FALSE(r->ContainsScreenPoint(Vec2(850, 539)));
    EXPECT_EQ(r->canvasScalerRoot(), canvas->GetComponent<CanvasScaler>());

    // A resize keeps the box on its corner.
    e.system<InputSystem>()->SetScreenSize(1920, 1080);
    // No Step runs after the resize, so the corners must be worked out from the current screen
    // size when asked for, not kept from the last frame.
    r->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 1920, 1e-3);
    EXPECT_NEAR(c[2].y, 1080, 1e-3);
    EXPECT_EQ(r->anchoredPosition(), Vec2(0, 0));
}

TEST(CanvasLayout, StretchedChildFollowsParentSize) {
    Engine e;
    Object* canvas = MakeCanvas(e, "HUD", 0);
    Object* panel = e.world().CreateObject("Panel", &canvas->transform());
    auto* r = panel->AddComponent<RectTransform>();
    r->anchorMin = Vec2(0, 0);
    r->anchorMax = Vec2(1, 0.5f);
    // With separated anchors, sizeDelta is added to the span between them: 1920 - 20 = 1900 wide
    // and 1080 * 0.5 + 0 = 540 high. The missing 20 units are shared by both sides, which puts the
    // left edge at 10.
    r->sizeDelta = Vec2(-20, 0);
    r->SetAnchoredPosition(Vec2(0, 0));
    EXPECT_EQ(r->size(), Vec2(1900, 540));
    Vec3 c[4];
    r->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 10, 1e-3);
    EXPECT_NEAR(c[0].y, 0, 1e-3);
    EXPECT_NEAR(c[2].y, 540, 1e-3);
}

// Two overlapping panels on canvases of different order. Members are initialized in declaration
// order, so the engine must stay first and each canvas must precede its panel. Across the screen
// LowPanel covers x 760 to 1160 and HighPanel 860 to 1260; overlap at x 1060 lies in both, lowOnly
// at x 810 only in the first.
struct HitFixture : ::testing::Test {
    Engine e;
    Object* low = MakeCanvas(e, "Low", 0);
    Object* high = MakeCanvas(e, "High", 5);
    Object* lowPanel = MakeElement(e, low, "LowPanel", Vec2(0), Vec2(400, 400));
    Object* highPanel = MakeElement(e, high, "HighPanel", Vec2(100, 0), Vec2(400, 400));
    const Vec2 overlap{960 + 100, 540};  // inside both
    const Vec2 lowOnly{960 - 150, 540};

    Object* TopAt(Vec2 p) {
        Graphic* g = UI(e).Raycast(p);
        return g ? &g->object() : nullptr;
    }
};

TEST_F(HitFixture, HigherSortingOrderIsHitFirst) {
    EXPECT_EQ(TopAt(overlap), highPanel);
    EXPECT_EQ(TopAt(lowOnly), lowPanel);
    EXPECT_EQ(TopAt(Vec2(5, 5)), nullptr);
    EXPECT_FALSE(UI(e).IsPointerOverUI(Vec2(5, 5)));

    // RaycastAll reports hits from front to back, so its first entry agrees with what Raycast
    // returns.
    std::vector<Graphic*> all;
    UI(e).RaycastAll(overlap, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0]->object(), highPanel);
    EXPECT_EQ(&all[1]->object(), lowPanel);

    // -1 is below the low canvas's 0. The new order has to count at the next raycast, as no frame
    // is stepped in between.
    high->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopAt(overlap), lowPanel);
}

// Each case hides HighPanel in a different way and expects the point to reach LowPanel, then
// undoes it so that the next case starts from the same state. A new case must therefore bring a
// show that fully reverses its hide.
TEST_F(HitFixture, HiddenAndNonTargetGraphicsLetThePointThrough) {
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    Image* img = highPanel->GetComponent<Image>();
    Canvas* canvas = high->GetComponent<Canvas>();
    const std::vector<Case> cases = {
        {"inactive object", [&] { highPanel->SetActive(false); }, [&] { highPanel->SetActive(true); }},
        {"disabled image", [&] { img->SetEnabled(false); }, [&] { img->SetEnabled(true); }},
        {"not a raycast target", [&] { img->raycastTarget = false; }, [&] { img->raycastTarget = true; }},
        {"disabled canvas", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
        {"group not blocking", [&] { high->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { e.world().Destroy(high->GetComponent<CanvasGroup>()); }},
    };
    for (const Case& c : cases) {
        c.hide();
        EXPECT_EQ(TopAt(overlap), lowPanel) << c.what;
        c.show();
        // Hiding is checked at once, but showing only after a frame, since the last case undoes
        // itself by destroying a component.
        e.Step(kFrame);
        EXPECT_EQ(TopAt(overlap), highPanel) << c.what;
    }
}

TEST_F(HitFixture, ChildrenDrawOverParentsAndLaterSiblingsOverEarlier) {
    Object* a = MakeElement(e, high, "A", Vec2(100, 0), Vec2(50, 50));
    Object* b = MakeElement(e, high, "B", Vec2(100, 0), Vec2(50, 50));
    EXPECT_EQ(TopAt(overlap), b);
    // First sibling puts B behind both A and HighPanel, which leaves A as the last one drawn.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(TopAt(overlap), a);
    // Its offset is zero from A's centre, so the child sits exactly on the overlap point.
    Object* child = MakeElement(e, a, "Child", Vec2(0), Vec2(10, 10));
    EXPECT_EQ(TopAt(overlap), child);
}

TEST_F(HitFixture, NestedCanvasOverridingSortingDrawsAsItsOwnLayer) {
    // A focus layer inside the low canvas lifts its element above the high canvas.
    Object* focus = e.world().CreateObject("Focus", &low->transform());
    focus->AddComponent<RectTransform>()->sizeDelta = Vec2(1920, 1080);
    auto* fc = focus->AddComponent<Canvas>();
    Object* lifted = MakeElement(e, focus, "Lifted", Vec2(100, 0), Vec2(50, 50));
    // Lifted is at x 1060, under the point, but without overrideSorting the nested canvas shares
    // the low canvas's order 0 and loses to 5.
    EXPECT_EQ(TopAt(overlap), highPanel);  // draws with its parent canvas
    Object* inFocus = MakeElement(e, focus, "InFocus", Vec2(-150, 0), Vec2(50, 50));
    EXPECT_EQ(TopAt(lowOnly), inFocus);
    fc->SetEnabled(false);  // a disabled nested canvas hides what it holds
    EXPECT_EQ(TopAt(lowOnly), lowPanel);
    fc->SetEnabled(true);
    // Now the nested canvas sorts by its own 9 against the high canvas's 5. Setting sortingOrder
    // alone would leave it in its parent's layer.
    fc->overrideSorting = true;
    fc->sortingOrder = 9;
    EXPECT_EQ(TopAt(overlap), lifted);
    // The nested canvas has no scaler, so the search has to go on past it to the outer canvas.
    EXPECT_EQ(lifted->GetComponent<RectTransform>()->canvasScalerRoot(), low->GetComponent<CanvasScaler>());
}

// Two listeners are used so that one can be unsubscribed: clicks must stay at 2 from then on,
// while others goes on counting and shows that the button still fires.
TEST_F(HitFixture, ButtonsClickByCodeByPointAndByTap) {
    auto* button = highPanel->AddComponent<Button>();
    int clicks = 0, others = 0;
    const EventToken t = button->onClick.Subscribe([&] { ++clicks; });
    button->onClick.Subscribe([&] { ++others; });

    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(UI(e).ClickAt(overlap));
    EXPECT_FALSE(UI(e).ClickAt(lowOnly));  // the low panel has no button
    EXPECT_EQ(clicks, 2);

    button->onClick.Unsubscribe(t);
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_FALSE(UI(e).ClickAt(overlap));
    button->interactable = true;
    // The group sits on the canvas object, so this shows that a parent's group blocks the button
    // even though its own flag is on.
    high->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->Click());
    e.world().Destroy(high->GetComponent<CanvasGroup>());
    e.Step(kFrame);

    // A tap: pressed and released over the button clicks; one that slides off does not.
    InputSystem& in = *e.system<InputSystem>();
    in.TouchDown(3, overlap);
    e.Step(kFrame);
    // The press alone adds nothing: others is still 2 from Click and ClickAt, and the click comes
    // with the release.
    EXPECT_EQ(others, 2);
    in.TouchUp(3);
    e.Step(kFrame);
    EXPECT_EQ(others, 3);
    in.TouchDown(4, overlap);
    e.Step(kFrame);
    // The move and the release fall in the same frame, so the release has to be judged at the new
    // position, not at the one seen in the frame before.
    in.TouchMove(4, Vec2(5, 5));
    in.TouchUp(4);
    e.Step(kFrame);
    EXPECT_EQ(others, 3);
    EXPECT_EQ(clicks, 2);
}

TEST(Toggle, ChangeListenersHearOnlyRealChanges) {
    Engine e;
    Object* canvas = MakeCanvas(e, "Menu", 0);
    Object* o = MakeElement(e, canvas, "Music", Vec2(0), Vec2(100, 100));
    Object* check = MakeElement(e, o, "Check", Vec2(0), Vec2(50, 50));
    auto* toggle = o->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    std::vector<bool> heard;
    toggle->onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    // Changes the value silently but still updates the check graphic. As the toggle is now off,
    // the click below is a real change, which makes the second true in heard; the repeated
    // SetIsOn(true) adds none.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    // The check image covers this point too but is disabled, so the hit falls to the image on the
    // toggle's own object.
    EXPECT_TRUE(UI(e).ClickAt(Vec2(960, 540)));
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
}

TEST(Label, KeepsRichTextExactly) {
    Engine e;
    auto* label = e.world().CreateObject("Price")->AddComponent<Label>();
    const std::string text = "<color=#FF4040>1.5k <sprite=0>";
    label->SetText(text);
    EXPECT_EQ(label->text(), text);
    // Tags, the sprite included, vanish without a placeholder, even when the color tag is never
    // closed; the space before the sprite tag stays.
    EXPECT_EQ(label->PlainText(), "1.5k ");
    label->SetText("<size=100%><sprite=0></size> 3/4");
    EXPECT_EQ(label->PlainText(), " 3/4");
}

TEST(UIContent, HudTemplateReadsEveryWidgetField) {
    Engine e;
    // Registered under the name that the Jump image in the template refers to.
    auto sprite = std::make_unique<Sprite>();
    sprite->name = "IconJump";
    e.assets().AddAsset(std::move(sprite));
    const Json file = Json::parse(R"({
      "root": {"name": "HUD", "components": [
          {"type": "RectTransform"},
          {"type": "Canvas", "sortingOrder": 3},
          {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
          {"type": "CanvasGroup", "alpha": 0.5}],
        "children": [
          {"name": "Jump", "components": [
              {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
               "sizeDelta": [200, 200], "anchoredPosition": [-40, 40]},
              {"type": "Image", "sprite": "IconJump", "color": "#FF000080", "fillAmount": 0.25, "imageType": 3},
              {"type": "Button", "interactable": false}]},
          {"name": "Sound", "components": [
              {"type": "RectTransform"}, {"type": "Label", "text": "<sprite=0> 5", "raycastTarget": false},
              {"type": "Toggle", "isOn": true}]}]}})");
    ASSERT_NE(e.assets().LoadTemplateFromJson("UI/PfHud", file, "test"), nullptr);
    // The streamed front() is evaluated only when the assertion fails, that is, when the list has
    // an entry.
    ASSERT_TRUE(e.assets().errors().empty()) << e.assets().errors().front();
    Object* hud = e.assets().Instantiate("UI/PfHud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<Canvas>()->sortingOrder, 3);
    // Turns a missing child into nullptr, so that the assertion below reports it instead of the
    // test crashing.
    Object* jump = hud->transform().Find("Jump") ? &hud->transform().Find("Jump")->object() : nullptr;
    ASSERT_NE(jump, nullptr);
    auto* img = jump->GetComponent<Image>();
    EXPECT_EQ(img->sprite->name, "IconJump");
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_EQ(img->type, Image::Type::Filled);
    // The color's alpha byte 80 is 128 of 255, and the group on the root halves it: about 0.251.
    EXPECT_NEAR(img->EffectiveColor().a, 0.5f * 128 / 255.0f, 1e-3);
    EXPECT_EQ(jump->GetComponent<RectTransform>()->anchoredPosition(), Vec2(-40, 40));
    Vec3 c[4];
    jump->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 3 is the bottom-right one. Anchor and pivot are both at the parent's bottom-right, so
    // the offset applies directly: 1920 - 40 = 1880 and 0 + 40 = 40.
    EXPECT_NEAR(c[3].x, 1880, 1e-3);
    EXPECT_NEAR(c[3].y, 40, 1e-3);
    EXPECT_FALSE(jump->GetComponent<Button>()->Click());
    Object* sound = &hud->transform().Find("Sound")->object();
    EXPECT_EQ(sound->GetComponent<Label>()->text(), "<sprite=0> 5");
    EXPECT_TRUE(sound->GetComponent<Toggle>()->isOn());

    // A copy of the live HUD keeps its layout instead of re-placing from content.
    jump->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(-10, 10));
    Object* copy = e.world().Instantiate(*hud);
    EXPECT_EQ(copy->transform().Find("Jump")->object().GetComponent<RectTransform>()->anchoredPosition(),
              Vec2(-10, 10));
}

}  // namespace
}  // namespace oc
