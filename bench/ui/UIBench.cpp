// Costs of the per-frame and per-touch UI work: hit tests over a HUD-sized tree, tween
// updates and the input frame with on-screen controls and an action map.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/OnScreenButton.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace oc;

// Three canvases of 8 panels with 8 widgets each (about 200 graphics).
void BuildHud(Engine& e) {
    // Gives 24 panels and 192 widgets, 216 images in all. The canvases get rising sorting orders,
    // so a hit test has an order to settle between them.
    for (int c = 0; c < 3; ++c) {
        Object* canvas = e.world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = c;
        canvas->AddComponent<CanvasScaler>();
        for (int p = 0; p < 8; ++p) {
            Object* panel = e.world().CreateObject("Panel", &canvas->transform());
            auto* r = panel->AddComponent<RectTransform>();
            r->sizeDelta = Vec2(300, 300);
            // Panels are 300 wide but only 220 apart, and the canvases' rows are 250 apart, so
            // neighbours overlap by 80 and 50 units. A point can thus lie in several panels at
            // once.
            r->SetAnchoredPosition(Vec2(-800 + p * 220, -300 + c * 250));
            panel->AddComponent<Image>();
            for (int w = 0; w < 8; ++w) {
                Object* widget = e.world().CreateObject("Widget", &panel->transform());
                auto* wr = widget->AddComponent<RectTransform>();
                wr->sizeDelta = Vec2(40, 40);
                // Eight widgets from x = -120 to 125, 35 apart and 40 wide, so each overlaps the
                // next by 5.
                wr->SetAnchoredPosition(Vec2(-120 + w * 35, 0));
                widget->AddComponent<Image>();
            }
        }
    }
}

void BM_RaycastHud(benchmark::State& state) {
    Engine e;
    BuildHud(e);
    UISystem& ui = *e.system<UISystem>();
    int i = 0;
    for (auto _ : state) {
        // Strides of 97 and 53 scatter the points over the screen instead of testing one spot: i =
        // 20 gives (20, 1060) and i = 21 gives (117, 33). Both hits and misses are timed.
        const Vec2 p(static_cast<float>((i * 97) % 1920), static_cast<float>((i * 53) % 1080));
        benchmark::DoNotOptimize(ui.Raycast(p));
        ++i;
    }
}
BENCHMARK(BM_RaycastHud);

void BM_TweenFrame(benchmark::State& state) {
    Engine e;
    Object* o = e.world().CreateObject("Target");
    // Sized once and not resized afterwards, because the tweens' lambdas hold references to the
    // elements. The huge duration and the endless loops keep every tween running, so each frame
    // updates the same number.
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (auto& v : values)
        Tweens::To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, 1e9, o).SetLoops(-1);
    for (auto _ : state) e.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

void BM_InputFrame(benchmark::State& state) {
    Engine e;
    // Must come first: the controls below are parented to a canvas found in the world.
    BuildHud(e);
    InputSystem& in = *e.system<InputSystem>();
    Object* stick = e.world().CreateObject("Stick", &e.world().FindObjectOfType<Canvas>()->transform());
    stick->AddComponent<RectTransform>()->sizeDelta = Vec2(300, 300);
    stick->AddComponent<Joystick>();
    Object* jump = e.world().CreateObject("Jump", &e.world().FindObjectOfType<Canvas>()->transform());
    jump->AddComponent<RectTransform>()->sizeDelta = Vec2(200, 200);
    // The same path as the first binding of the Jump action, which links the on-screen button to
    // the action map.
    jump->AddComponent<OnScreenButton>()->controlPath = "<Gamepad>/buttonWest";
    std::string error;
    auto asset = InputActionAsset::FromText(
        R"({"name": "Bench", "maps": [{"name": "PlayerControl", "actions": [
            {"name": "Jump", "bindings": ["<Gamepad>/buttonWest", "<Keyboard>/space"]},
            {"name": "Attack", "bindings": ["<Gamepad>/buttonEast", "<Keyboard>/x"]}]}]})",
        error);
    InputActions actions(*asset);
    actions.Enable();
    // Both fingers go down before the loop and are never lifted. Each frame then has one touch
    // held still and one moving.
    in.TouchDown(1, Vec2(960, 540));
    in.TouchDown(2, Vec2(1500, 300));
    float x = 0;
    for (auto _ : state) {
        x += 1;
        // The wrap keeps the finger between x = 1500 and 1599: step 99 gives 1599 and step 100
        // gives 1500 again.
        in.TouchMove(2, Vec2(1500 + std::fmod(x, 100.0f), 300));
        e.Step(1.0 / 60);
    }
}
BENCHMARK(BM_InputFrame);

}  // namespace

BENCHMARK_MAIN();
