// The HUD root and the UI framework: the HUD template, pop-up canvases, the pause menu, the
// settings toggles and the small behaviours.

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/tween/TweenAnimation.h"
#include "game/core/ActivatibleButton.h"
#include "game/core/ButtonAnimOnClick.h"
#include "game/core/ConfigToggleUI.h"
#include "game/core/CurrencyUI.h"
#include "game/core/OpenCloseAnim.h"
#include "game/core/PauseMenuUI.h"
#include "game/core/PlayAnimationOnEnable.h"
#include "game/core/SettingUI.h"
#include "game/core/TutorialPanel.h"
#include "game/core/UICanvas.h"
#include "game/core/UIControl.h"
#include "game/overlays/UIFocusUtility.h"
#include "game/world_events/WorldEventAnnouncer.h"

namespace {

using Marlin::UI::UICanvas;

// Adds the helpers that the HUD, settings, tween and tutorial tests share. No stage exists until a
// test calls EnterStage(), and that call is the whole difference between the in-stage and
// out-of-stage cases below.
class HudTest : public ProfileTest {
protected:
    // The single frame after Instantiate gives the new components their first update before a test
    // looks at them.
    oc::Object* InstantiateHud() {
        oc::Object* hud = engine_.assets().Instantiate("Prefab/UI/HUD");
        EXPECT_NE(hud, nullptr);
        Step();
        return hud;
    }
    // Reading x is enough because the tweens built in this file use the same value for each
    // component, such as (0, 0, 0, 0) to (1, 1, 1, 1).
    float ScaleOf(oc::Object* o) { return o->transform().localScale().x; }
    // Runs whole frames until the time is covered: 0.3 s is about 18 frames, so a 0.2 s tween has
    // finished with some frames to spare.
    void StepSeconds(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) Step();
    }
    double TimeScale() { return engine_.time().timeScale(); }
};

// The stage is entered before the HUD is created, because the test expects the stage manager to
// end up holding this HUD's UIControl.
TEST_F(HudTest, TemplateSetsEveryReferenceAndRegistersWithTheStage) {
    EnterStage();
    oc::Object* hud = InstantiateHud();
    auto* ui = hud->GetComponent<UIControl>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(stageManager->UIControl.get(), ui);

    // Each reference is paired with its name so that a failure says which one the template left
    // unset. Component references are turned into their owning object behind a null check, so a
    // missing one reaches the assertion below as a null instead of crashing here.
    const std::pair<const char*, oc::Object*> refs[] = {
        {"controlUI", ui->controlUI},
        {"worldEventAnnouncer", ui->worldEventAnnouncer ? &ui->worldEventAnnouncer->object() : nullptr},
        {"weaponDisplayUI", ui->weaponDisplayUI},
        {"loadingDisplay", ui->loadingDisplay},
        {"arrestGauge", ui->arrestGauge},
        {"questUIControl", ui->questUIControl},
        {"shopUIControl", ui->shopUIControl},
        {"jumpBtn", ui->jumpBtn},
        {"interactBtn", ui->interactBtn},
        {"characterTrialUI", ui->characterTrialUI},
        {"crosshair", ui->crosshair},
        {"ammoRefillUI", ui->ammoRefillUI},
        {"weaponSelectionUI", ui->weaponSelectionUI},
        {"minimap", ui->minimap},
        {"uIFocusUtility", ui->uIFocusUtility ? &ui->uIFocusUtility->object() : nullptr},
        {"worldOverlayManager", ui->worldOverlayManager},
        {"ability1Button", ui->ability1Button},
        {"ability2Button", ui->ability2Button},
        {"ability3Button", ui->ability3Button},
        {"ability4Button", ui->ability4Button},
    };
    // A null entry ends the test at once, while a missing RectTransform is only recorded and the
    // loop goes on to the other entries.
    for (const auto& [name, object] : refs) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<oc::RectTransform>(), nullptr) << name;
    }
    for (ActivatibleButton* b : {ui->hookBtn.get(), ui->aimBtn.get(), ui->glideBtn.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->image, nullptr);
    }
    // The list must have entries, otherwise the loop below would pass without having checked
    // anything.
    ASSERT_FALSE(ui->exclusiveElement.empty());
    for (const auto& e : ui->exclusiveElement) EXPECT_NE(e, nullptr);
    EXPECT_FALSE(ui->IsExclusiveUIShowing());
    // The loading cover shows until the stage takes it away.
    EXPECT_TRUE(ui->loadingDisplay->activeSelf());
    // The extra 0.1 s is about six frames. It carries the clock clearly past the limit, where
    // adding up many 1/60 steps could otherwise land just short of it.
    StepSeconds(ExtraStageManager::kLoadingCoverSeconds + 0.1);
    EXPECT_FALSE(ui->loadingDisplay->activeSelf());

    auto* currency = hud->GetComponentInChildren<CurrencyUI>();
    ASSERT_NE(currency, nullptr);
    ASSERT_TRUE(currency->money && currency->gem && currency->moneyBtn && currency->gemBtn);
    std::string opened;
    // Only the money pop-up is hooked, so one string proves two things: the gem click adds nothing
    // and the money click adds its word exactly once.
    currency->showMoneyReward = [&] { opened += "money "; };
    currency->gemBtn->Click();  // no pop-up hooked in: nothing happens
    currency->moneyBtn->Click();
    EXPECT_EQ(opened, "money ");
    auto* pause = hud->GetComponentInChildren<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->panel && pause->pauseBtn && pause->resumeBtn && pause->backBtn && pause->menuBtn);

    // The in-game controls, the weapon display and the quest UI hide and show together.
    const bool crosshairShown = ui->crosshair->activeSelf();
    // The cross-hair's state was read beforehand instead of assumed, since the claim is only that
    // this call leaves it as it was.
    ui->ShowIngameUI(false);
    EXPECT_FALSE(ui->controlUI->activeSelf());
    EXPECT_FALSE(ui->weaponDisplayUI->activeSelf());
    EXPECT_FALSE(ui->questUIControl->activeSelf());
    EXPECT_EQ(ui->crosshair->activeSelf(), crosshairShown) << "the cross-hair is not part of it";
    ui->ShowIngameUI(true);
    EXPECT_TRUE(ui->controlUI->activeSelf() && ui->weaponDisplayUI->activeSelf() && ui->questUIControl->activeSelf());
}

// Without a stage the menu still opens and closes its panel but must leave time alone. The scale
// is set to 0.5 first because a resume that wrote 1 could not be noticed if the scale were 1
// already.
TEST_F(HudTest, PauseMenuOutsideAStageLeavesTheTimeScaleAlone) {
    oc::Object* hud = InstantiateHud();
    auto* pause = hud->GetComponentInChildren<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->panel->activeSelf());  // hidden from the start
    engine_.time().SetTimeScale(0.5);

    pause->pauseBtn->Click();
    EXPECT_TRUE(pause->panel->activeSelf());
    EXPECT_EQ(TimeScale(), 0.5);
    pause->resumeBtn->Click();
    EXPECT_FALSE(pause->panel->activeSelf());
    EXPECT_EQ(TimeScale(), 0.5);
    pause->pauseBtn->Click();
    // The click itself must be accepted, so that the scene check below tells something about the
    // button's action and not about a button that could not be pressed.
    ASSERT_TRUE(pause->menuBtn->Click());  // nothing to leave
    Step(2);
    EXPECT_NE(engine_.scenes().activeSceneName(), "MainMenu");
}

// Tries the three ways out of the panel in turn, pausing afresh before each. Resume and back must
// both return the time scale to 1, while the menu button must load another scene.
TEST_F(HudTest, PauseMenuInsideAStagePausesResumesAndLeaves) {
    EnterStage();
    oc::Object* hud = InstantiateHud();
    auto* ui = hud->GetComponent<UIControl>();
    auto* pause = hud->GetComponentInChildren<PauseMenuUI>();
    ASSERT_NE(pause, nullptr);

    pause->pauseBtn->Click();
    EXPECT_EQ(TimeScale(), ExtraStageManager::kPausedTimeScale);
    // While the panel is up it has to count as an exclusive UI, and resuming has to end that
    // together with the pause.
    EXPECT_TRUE(ui->IsExclusiveUIShowing());
    pause->resumeBtn->Click();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(ui->IsExclusiveUIShowing());

    pause->pauseBtn->Click();
    pause->backBtn->Click();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(pause->panel->activeSelf());

    pause->pauseBtn->Click();
    ASSERT_TRUE(pause->menuBtn->Click());
    Step(2);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "MainMenu");
}

// Three sibling canvases share one parent because being in front is judged by child order: the
// last child is the front one. The queued actions append to `ran`, so a test can check which of
// them ran, in what order and how often.
class UICanvasTest : public ProfileTest {
protected:
    void SetUp() override {
        parent = engine_.world().CreateObject("Popups");
        for (const char* name : {"A", "B", "C"}) {
            oc::Object* o = engine_.world().CreateObject(name, &parent->transform());
            o->AddComponent<oc::RectTransform>();
            canvases.push_back(o->AddComponent<UICanvas>());
        }
        // The canvases are hidden once they have been created, so each test starts from closed
        // ones and its first Show(true, ...) is a real opening.
        for (UICanvas* c : canvases) c->object().SetActive(false);
    }
    UICanvas& A() { return *canvases[0]; }
    // A is created first and so starts at the back. This stays false until something moves A
    // behind its siblings in the child list.
    bool AIsInFront() const { return parent->transform().children().back() == &canvases[0]->transform(); }

    oc::Object* parent = nullptr;
    std::vector<UICanvas*> canvases;
    std::vector<std::string> ran;
};

// Queued actions behave like a stack with one entry taken per change of state: open2 runs at the
// first opening and open1 at the next. The null handed in between must not take a place in it.
TEST_F(UICanvasTest, ShowAndHideRunOneQueuedActionEach) {
    A().SetActionOpen([this] { ran.push_back("open1"); });
    A().SetActionOpen([this] { ran.push_back("open2"); });
    A().SetActionOpen(nullptr);  // ignored
    A().SetActionClose([this] { ran.push_back("close"); });

    // Hiding a hidden canvas does nothing.
    A().Show(false, true);
    // The close action must not be used up here either, because OnBackPressed() below still
    // expects to run it.
    EXPECT_TRUE(ran.empty());

    A().Show(true, true);
    EXPECT_TRUE(A().IsShow());
    EXPECT_TRUE(A().object().activeSelf());
    EXPECT_TRUE(AIsInFront());
    EXPECT_EQ(ran, (std::vector<std::string>{"open2"}));  // last queued first

    // Shown again: only back to the front, no open action.
    canvases[0]->transform().SetAsFirstSibling();
    // A has just been made the first child, so being last again can only come from this second
    // call.
    A().Show(true, true);
    EXPECT_TRUE(AIsInFront());
    EXPECT_EQ(ran.size(), 1u);

    // Going back counts as closing: it hides the canvas and runs the queued close action, like a
    // direct Show(false, ...).
    A().OnBackPressed();
    EXPECT_FALSE(A().IsShow());
    EXPECT_FALSE(A().object().activeSelf());
    EXPECT_EQ(ran, (std::vector<std::string>{"open2", "close"}));

    A().Show(true, true);  // the older open action is still queued
    EXPECT_EQ(ran.back(), "open1");
}

TEST_F(UICanvasTest, FrontOnlyWhenAutoSortingAndDestroyOnlyWhenNotDisabling) {
    A().isAutoSetSortingLayer = false;
    A().Show(true, true);
    EXPECT_FALSE(AIsInFront());

    // Destroyed when closed only with isDisableWhenClosed off.
    UICanvas& b = *canvases[1];
    // isDisableWhenClosed keeps its default here and takes precedence, so closing merely
    // deactivates the object although destroying was asked for.
    b.isDestroyWhenClosed = true;
    b.Show(true, true);
    b.Show(false, true);
    Step();
    ASSERT_EQ(canvases[1]->object().isDestroying(), false);
    EXPECT_FALSE(b.object().activeSelf());

    // Held through oc::Ref because it compares equal to null once the canvas is destroyed. The raw
    // pointer in the vector would keep its old address and could not be tested. The frame after
    // closing lets the destruction take effect.
    oc::Ref<UICanvas> c = canvases[2];
    c->isDestroyWhenClosed = true;
    c->isDisableWhenClosed = false;
    c->Show(true, true);
    c->Show(false, true);
    Step();
    EXPECT_EQ(c, nullptr);
}

// SFX is stored as 0 before the panel exists while the other two keys stay unwritten, so the
// toggles have to show both a stored value and the default.
TEST_F(HudTest, SettingsTogglesShowStoredValuesAndWriteThroughTheProfile) {
    engine_.prefs().SetInt("SFX", 0);
    oc::Object* panel = engine_.assets().Instantiate("Prefab/UI/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    Step();
    std::map<std::string, oc::Toggle*> toggles;
    // Keyed by preference name so that the lookups do not depend on child order. The size check
    // then proves three distinct names.
    for (ConfigToggleUI* t : panel->GetComponentsInChildren<ConfigToggleUI>()) toggles[t->prefName] = t->toggle;
    ASSERT_EQ(toggles.size(), 3u);
    // operator[] inserts a null for an unknown name, so a renamed toggle fails here and is not
    // dereferenced further down.
    ASSERT_TRUE(toggles["music"] && toggles["SFX"] && toggles["Vibration"]);

    // Never written: on. Showing a value does not write it.
    EXPECT_TRUE(toggles["music"]->isOn());
    EXPECT_TRUE(toggles["Vibration"]->isOn());
    EXPECT_FALSE(toggles["SFX"]->isOn());
    EXPECT_FALSE(toggles["SFX"]->graphic->enabled());
    EXPECT_FALSE(engine_.prefs().HasKey("music"));

    std::vector<std::pair<std::string, int>> told;
    // Subscribed after the toggles have shown their values, so the list holds just the changes
    // made by the two clicks, in click order.
    Profile().NewPrefValue.Subscribe([&](const std::string& name, int value) { told.emplace_back(name, value); });
    toggles["music"]->OnPointerClick();
    // The default passed in is the value that would fail: without a write this would return 1, so
    // reading 0 proves that the click was stored.
    EXPECT_EQ(engine_.prefs().GetInt("music", 1), 0);
    EXPECT_FALSE(toggles["music"]->graphic->enabled());
    toggles["SFX"]->OnPointerClick();
    EXPECT_EQ(engine_.prefs().GetInt("SFX", 0), 1);
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{{"music", 0}, {"SFX", 1}}));

    // The panel starts closed, opens with its tween and closes with it played backwards.
    auto* settings = panel->GetComponent<SettingUI>();
    ASSERT_NE(settings, nullptr);
    int closedOthers = 0;
    settings->closeOtherPopUps = [&] { ++closedOthers; };
    EXPECT_FLOAT_EQ(ScaleOf(panel), 0);
    settings->Open();
    EXPECT_EQ(closedOthers, 1);
    // The wait has to outlast the panel's tween, since the scale is compared with its end value.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1);
    ASSERT_TRUE(settings->closeBtn->Click());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(panel), 0);
}

TEST_F(HudTest, TweenBehavioursOpenCloseAndReplayOnClick) {
    oc::Object* box = engine_.world().CreateObject("Box");
    auto* anim = box->AddComponent<OpenCloseAnim>();
    auto* tween = box->AddComponent<oc::TweenAnimation>();  // auto-plays unless taken over
    tween->from = oc::Vec4(0, 0, 0, 0);
    tween->to = oc::Vec4(1, 1, 1, 1);
    tween->duration = 0.2f;
    // 0.5 is neither end of the tween, so any unwanted start would show: an auto-played tween
    // would have left the scale at 1 after the wait.
    box->transform().SetLocalScale(oc::Vec3(0.5f));
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(box), 0.5f);  // no auto-play
    anim->Open();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(box), 1);
    anim->Close();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(box), 0);
    anim->Open();  // not killed at its end: it runs again
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(box), 1);

    oc::Object* btn = engine_.world().CreateObject("Btn");
    btn->AddComponent<oc::RectTransform>();
    auto* button = btn->AddComponent<oc::Button>();
    auto* bounce = btn->AddComponent<oc::TweenAnimation>();
    bounce->from = oc::Vec4(2, 2, 2, 2);
    bounce->to = oc::Vec4(1, 1, 1, 1);
    bounce->duration = 0.2f;
    bounce->autoPlay = false;
    btn->AddComponent<ButtonAnimOnClick>();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(btn), 1);
    button->Click();
    Step();
    // One frame is 1/60 s of a 0.2 s tween, or a twelfth of the way from 2 to 1. A linear tween
    // would stand near 1.92, and the limit of 1.5 leaves room for easing.
    EXPECT_GT(ScaleOf(btn), 1.5f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(btn), 1);
    // The scale rests at the tween's end value again, so a jump above 1.5 means the second click
    // restarted it from the beginning.
    button->Click();
    Step();
    EXPECT_GT(ScaleOf(btn), 1.5f);
}

TEST_F(HudTest, PlayAnimationOnEnablePlaysTheStateAndStopsTheAnimatorAtFrameEnd) {
    oc::AnimatorController controller;
    oc::AnimatorLayer layer;
    // The wanted state is deliberately the second one. A component that left the animator in its
    // first state would fail the check for "Pop".
    layer.states.resize(2);
    layer.states[0].name = "Idle";
    layer.states[1].name = "Pop";
    controller.layers.push_back(layer);

    oc::Object* o = engine_.world().CreateObject("Badge");
    auto* animator = o->AddComponent<oc::Animator>();
    animator->controller = &controller;
    auto* play = o->AddComponent<PlayAnimationOnEnable>();
    play->stateName = "Pop";
    // The object was already active when the component was added, before stateName was set.
    // Switching it off and on runs the enabling again with the name in place.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pop"));
    Step();
    EXPECT_FALSE(animator->enabled());

    // Enabled again: plays again.
    o->SetActive(false);
    // The earlier run left the animator disabled, so enabling the object has to switch it back on
    // as well as play the state.
    o->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pop"));

    // With the flag off, the animator must outlast the same single frame that disabled it above.
    play->disableAnimatorOnFinish = false;
    o->SetActive(false);
    o->SetActive(true);
    Step();
    EXPECT_TRUE(animator->enabled());
}

// The stage comes first because the card pauses through it. Closing must both hide the card and
// give the time scale back, whichever input caused it.
TEST_F(HudTest, TutorialPanelClosesOnAnyKeyAndResumes) {
    EnterStage();
    oc::Object* card = engine_.world().CreateObject("Tutorial");
    card->AddComponent<TutorialPanel>();
    Step(3);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(TimeScale(), ExtraStageManager::kPausedTimeScale) << "the card pauses play while it shows";
    auto* input = engine_.system<oc::InputSystem>();
    input->SetKey("space", true);
    Step();
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(TimeScale(), 1);

    // A tap does it too.
    input->SetKey("space", false);
    // The key has been released before the card returns, so the next frame runs without input. The
    // card has to stay up and pause again during it, which leaves the tap as the only cause of the
    // closing that follows.
    card->SetActive(true);
    Step();
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(TimeScale(), ExtraStageManager::kPausedTimeScale);
    input->TouchDown(0, oc::Vec2(100, 100));
    Step();
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
