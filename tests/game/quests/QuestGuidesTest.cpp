// Target markers, route guides and the move step, on a small ground with a wall.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/effects/LineRenderer.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ProfileFixture.h"
#include "game/overlays/MiniMapCtrl.h"
#include "game/quests/MMapGuide.h"
#include "game/quests/MoveQuestPoint.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"

namespace {

struct QuestGuidesTest : ::testing::Test {
    oc::Engine engine{oc::EngineConfig{}};
    oc::World& w = engine.world();
    ExtraStageManager* stage = nullptr;
    oc::Object* player = nullptr;
    MiniMapCtrl* map = nullptr;
    QuestManager* manager = nullptr;

    void SetUp() override {
        stage = w.CreateObject("Stage")->AddComponent<ExtraStageManager>();
        player = w.CreateObject("Player");
        player->SetTag("Player");
        stage->player = player->AddComponent<FakeStagePlayer>();
        oc::Object* m = w.CreateObject("MiniMap");
        // The camera is in place under the minimap before the controller is added. Nothing here
        // assigns minimapCam, which the marker test reads, so the controller has to find the
        // camera by itself.
        oc::Object* cam = w.CreateObject("MinimapCamera", &m->transform());
        auto* c = cam->AddComponent<oc::Camera>();
        c->orthographic = true;
        c->orthographicSize = 40;
        map = m->AddComponent<MiniMapCtrl>();
        manager = w.CreateObject("Quests")->AddComponent<QuestManager>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
    // The position is the centre of the box: a ground 1 m thick at y = -0.5 has its top at 0.
    void Box(oc::Vec3 pos, oc::Vec3 size, int layer = 0) {
        oc::Object* o = w.CreateObject("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(pos);
        o->AddComponent<oc::BoxCollider>()->size = size;
    }
    MMapGuide* Guide(oc::Vec3 at) {
        oc::Object* g = w.CreateObject("Guide");
        // Kept inactive until both lines are assigned, so that the guide never becomes active
        // without them.
        g->SetActive(false);
        g->transform().SetPosition(at);
        auto* guide = g->AddComponent<MMapGuide>();
        guide->miniMapGuide = w.CreateObject("MiniMapLine", &g->transform())->AddComponent<oc::LineRenderer>();
        guide->groundGuide = w.CreateObject("GroundLine", &g->transform())->AddComponent<oc::LineRenderer>();
        g->SetActive(true);
        return guide;
    }
};

TEST_F(QuestGuidesTest, AMarkerStandsAboveItsTargetShowsTheDistanceAndPinsItsIconToTheMinimapEdge) {
    oc::Object* target = w.CreateObject("Car");
    target->transform().SetPosition({0, 0, 300});
    target->AddComponent<oc::BoxCollider>()->size = {2, 1.6f, 4};
    oc::Object* m = w.CreateObject("Marker");
    auto* marker = m->AddComponent<QuestIndicator>();
    marker->indicator = w.CreateObject("World", &m->transform());
    marker->indicator->transform().SetLocalPosition({0, 2, 0});
    marker->miniMapIcon = w.CreateObject("Icon", &m->transform());
    marker->miniMapIcon->transform().SetLocalPosition({0, 30, 0});
    marker->distanceDisplay = w.CreateObject("Distance", &m->transform())->AddComponent<oc::Label>();
    // Lets the marker and the minimap controller run before the marker is given its target.
    Frames(2);
    marker->SetUp(*target);
    marker->SetIcon(nullptr, 2);
    EXPECT_EQ(&m->transform().parent()->object(), target);
    EXPECT_NEAR(marker->indicator->transform().position().y, 1.6f + 1.0f, 0.05f) << "height + max(0.4, 1)";
    EXPECT_FLOAT_EQ(marker->miniMapIcon->transform().localScale().x, 2);
    // The marker is now a child of the target and would turn with it, so it has to undo this
    // quarter turn.
    target->transform().SetRotation(oc::EulerToQuat({0, 90, 0}));
    Frames(2);
    EXPECT_EQ(marker->distanceDisplay->text(), "300m");
    // A w of 1 or -1 both mean no rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(m->transform().rotation().w), 1, 1e-5) << "world-aligned";
    // The player (and the minimap camera above it) is 300 m away: the icon is pinned 35 m
    // out in the target's direction.
    const oc::Vec3 cam = map->minimapCam->transform().position();
    const oc::Vec3 icon = marker->miniMapIcon->transform().position();
    EXPECT_NEAR(icon.x, cam.x, 0.01f);
    // The camera's half height of 40 less a margin of 5 gives the 35 m. The target lies straight
    // along z, so x stays that of the camera.
    EXPECT_NEAR(icon.z - cam.z, map->CurrentSize() - 5, 0.01f);
    // Near the player the icon returns onto the target.
    target->transform().SetPosition({0, 0, 10});
    Frames(2);
    // Ten metres is inside the 35 m limit, so the icon is no longer pinned.
    EXPECT_NEAR(marker->miniMapIcon->transform().position().z, 10, 0.01f);
    EXPECT_EQ(marker->distanceDisplay->text(), "10m");
}

TEST_F(QuestGuidesTest, ARouteGuideDrawsThePathAroundAWallWithLiveEndsAndIsComputedOnlyNowAndThen) {
    Box({0, -0.5f, 0}, {60, 1, 60});
    // The wall spans x from -10 to 10 between the guide at z = 10 and the player at z = -10. The
    // direct way is blocked, and a route needs at least one corner besides its two ends.
    Box({0, 5, 0}, {20, 10, 2}, 8);
    auto* surface = w.CreateObject("Surface")->AddComponent<oc::NavMeshSurface>();
    // The mask has one bit per layer, so this marks layer 8, the wall's, as the obstacle.
    surface->obstacleLayers = 1u << 8;
    surface->tileSize = 64;
    ASSERT_TRUE(surface->BuildNavMesh());
    player->transform().SetPosition({0, 0, -10});
    Frames(1);  // the manager's start: a first run shows ground guides
    EXPECT_TRUE(manager->showGroundGuide);
    // Cleared only after the manager's first frame, which sets it, and before the guide is made,
    // so that the guide starts with the ground line off.
    manager->showGroundGuide = false;
    MMapGuide* guide = Guide({0, 0, 10});
    EXPECT_FALSE(guide->groundGuide->enabled()) << "the ground line waits for the manager";
    Frames(1);
    ASSERT_TRUE(guide->havePath);
    ASSERT_GT(guide->path.size(), 2u) << "around the wall";
    EXPECT_EQ(guide->miniMapGuide->positionCount(), static_cast<int>(guide->path.size()));
    EXPECT_EQ(guide->groundGuide->positionCount(), 0);
    // Three seconds: a path about every 0.1 s, not one a frame.
    Frames(90);
    // At 30 frames a second a 0.1 s wait takes three or four frames. Over 90 frames that makes 22
    // to 30 queries, and the first one, made before the count of frames began, brings the upper
    // limit to 31.
    EXPECT_GE(guide->pathQueries, 22);
    EXPECT_LE(guide->pathQueries, 31);
    // One frame is usually too short for a new path, so the line's end has to follow the player
    // without one.
    player->transform().SetPosition({3, 0, -12});
    Frames(1);
    // The route runs from the guide to the player, so the last point is the player's end.
    const oc::Vec3 end = guide->miniMapGuide->GetPosition(guide->miniMapGuide->positionCount() - 1);
    EXPECT_NEAR(end.x, 3, 0.01f);
    EXPECT_NEAR(end.z, -12, 0.01f) << "the player's end follows every frame";
    EXPECT_NEAR(guide->miniMapGuide->startWidth, guide->miniMapGuide->endWidth, 1e-6);
}

TEST_F(QuestGuidesTest, AMoveStepCompletesWhenThePlayerEntersWhileItRuns) {
    Box({0, -0.5f, 0}, {60, 1, 60});
    oc::Object* s = w.CreateObject("Step");
    s->transform().SetPosition({0, 0, 20});
    s->AddComponent<oc::BoxCollider>()->isTrigger = true;
    s->GetComponent<oc::BoxCollider>()->size = {4, 3, 4};
    auto* step = s->AddComponent<MoveQuestPoint>();
    int completed = 0;
    auto body = [&](const char* name, const char* tag) {
        oc::Object* o = w.CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition({0, 1, -20});
        o->AddComponent<oc::BoxCollider>()->size = {1, 1, 1};
        // Kinematic, so the bodies stay where SetPosition puts them instead of falling or being
        // pushed.
        o->AddComponent<oc::Rigidbody>()->isKinematic() = true;
        return o;
    };
    oc::Object* walker = body("Walker", "Untagged");
    // The tag sits on the parent while the collider is on the untagged child, so the step has to
    // look at the root of whatever enters.
    oc::Object* hero = w.CreateObject("Hero");
    hero->SetTag("Player");
    oc::Object* heroBody = body("HeroBody", "Untagged");
    heroBody->transform().SetParent(&hero->transform(), true);
    step->Activate();
    step->Completed.Subscribe([&] { ++completed; });
    // Both bodies are still at z = -20, outside the trigger, while the step starts running, so
    // each later move is a real entry.
    Frames(2);
    walker->transform().SetPosition({0, 1, 20});
    Frames(3);
    EXPECT_EQ(completed, 0) << "only the player's own body counts";
    heroBody->transform().SetPosition({0, 1, 20});
    Frames(3);
    // Exactly one, although the body stays inside the trigger for several frames.
    EXPECT_EQ(completed, 1) << "its root carries the tag";
    EXPECT_FALSE(s->activeSelf());
}

}  // namespace
