// Costs of the timed target selections and of one swipe frame: the detector's pass over the
// enemies in its trigger (one visibility ray each), the cross-hair's box cast with its
// visibility rays, and the swipe area's per-frame tracking and axis publishing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/player/CrossHair.h"
#include "game/player/ITargetable.h"
#include "game/player/LockOnIndicator.h"
#include "game/player/RotationJoystick.h"
#include "game/player/TargetDetector.h"

namespace {

// Smallest component that satisfies ITargetable. The enemy's own transform is the lock-on point,
// so a target is aimed at by its origin, with no child object needed.
class BenchTarget : public oc::Component, public ITargetable {
public:
    oc::Transform* LockOnPoint() override { return &transform(); }
};

// A camera at the origin looking along +Z and `count` enemies spread in front of it.
void BuildScene(oc::Engine& e, int count) {
    // The input screen and the camera get the same 1920 x 1080 size, so screen points and camera
    // pixels agree.
    e.system<oc::InputSystem>()->SetScreenSize(1920, 1080);
    oc::Object* cam = e.world().CreateObject("MainCamera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<oc::Camera>();
    camera->pixelWidth = 1920;
    camera->pixelHeight = 1080;
    const int enemy = 9;
    e.layers().SetLayerName(enemy, "Enemy");
    for (int i = 0; i < count; ++i) {
        oc::Object* o = e.world().CreateObject("Enemy");
        o->SetLayer(enemy);
        o->SetTag("Untagged");
        // Eight enemies to a row, with the row taken by integer division and the depth cycling
        // through five steps. For i = 13 the column is 5, the row 1 and the depth step 3, which
        // gives (2.5, -0.7, 19). Neighbours in a row therefore stand at different distances.
        o->transform().SetPosition({float(i % 8) * 1.5f - 5, float(i / 8) * 0.8f - 1.5f, 10 + float(i % 5) * 3});
        o->AddComponent<oc::SphereCollider>()->radius = 0.4f;
        o->AddComponent<BenchTarget>();
    }
}

void BM_DetectorSelection(benchmark::State& state) {
    oc::Engine e;
    const int count = static_cast<int>(state.range(0));
    BuildScene(e, count);
    e.world().CreateObject("Stage")->AddComponent<ExtraStageManager>();
    oc::Object* d = e.world().CreateObject("Detector");
    // Inactive until the mask is set, so whatever runs on activation already finds it.
    d->SetActive(false);
    auto* detector = d->AddComponent<TargetDetector>();
    detector->obstacleLayerMask = {"Enemy"};
    d->SetActive(true);
    // The engine is never stepped in this benchmark, so no trigger contact could fill the list.
    // The targets are put in by hand, and only SelectTarget is timed.
    for (BenchTarget* t : e.world().FindObjectsOfType<BenchTarget>()) detector->targetList.push_back(&t->object());
    e.world().CreateObject("Marker")->AddComponent<LockOnIndicator>();  // registers itself
    for (auto _ : state) detector->SelectTarget();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DetectorSelection)->Arg(8)->Arg(40);

void BM_CrossHairSearch(benchmark::State& state) {
    oc::Engine e;
    const int count = static_cast<int>(state.range(0));
    BuildScene(e, count);
    oc::Object* canvas = e.world().CreateObject("HUD");
    canvas->AddComponent<oc::Canvas>();
    oc::Object* zone = e.world().CreateObject("LockZone", &canvas->transform());
    zone->AddComponent<oc::RectTransform>()->sizeDelta = oc::Vec2(900, 600);
    oc::Object* reticle = e.world().CreateObject("CrossHair", &zone->transform());
    reticle->SetActive(false);
    reticle->AddComponent<oc::RectTransform>();
    auto* crosshair = reticle->AddComponent<CrossHair>();
    crosshair->lockOnLayerMask = {"Enemy"};
    crosshair->obstacleLayerMask = {"Enemy"};
    // Both layer masks must be set before this, as the timed searches follow with no further
    // setup.
    crosshair->Show(true, false);
    for (auto _ : state) {
        crosshair->currentLockTarget = nullptr;  // search every time
        crosshair->SearchTick();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrossHairSearch)->Arg(8)->Arg(40);

void BM_SwipeFrame(benchmark::State& state) {
    oc::Engine e;
    oc::InputSystem& in = *e.system<oc::InputSystem>();
    in.SetScreenSize(1920, 1080);
    e.world().CreateObject("SwipeArea")->AddComponent<RotationJoystick>();
    oc::Vec2 finger(1400, 500);
    in.TouchDown(1, finger);
    // One frame is run with the finger down, so the press itself is handled before timing starts.
    e.Step(1.0 / 60);
    for (auto _ : state) {
        // Moves 3 px a frame and jumps back 300 once past 1800, so the finger stays on the 1920 px
        // screen without being lifted. From 1400 it climbs to 1802, drops to 1502, and then
        // repeats every 101 frames.
        finger.x += finger.x > 1800 ? -300 : 3;
        in.TouchMove(1, finger);
        e.Step(1.0 / 60);
    }
}
BENCHMARK(BM_SwipeFrame);

}  // namespace
BENCHMARK_MAIN();
