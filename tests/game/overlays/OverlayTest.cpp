/*
 * Tests what is drawn over or under the world: minimap icons, labels that follow world objects,
 * and blob shadows. Each test builds its objects in code and steps the engine at 30 frames a
 * second, because the components do their work in their updates. The fixture supplies a main
 * camera at the origin looking along +z, and the positions and distances used below are relative
 * to it. Labels are the involved part: they live under a shared layer while shown, yet still
 * belong to their owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/overlays/MMapIconLock.h"
#include "game/overlays/MiniMapCtrl.h"
#include "game/overlays/SimpleShadow.h"
#include "game/overlays/WorldOverlayManager.h"
#include "game/overlays/WorldSpaceOverlayElement.h"

namespace {

struct OverlayTest : ::testing::Test {
    oc::Engine engine;
    // Bound to the engine above, so it has to be declared after it.
    oc::World& w = engine.world();
    oc::Camera* cam = nullptr;
    void SetUp() override {
        oc::Object* c = w.CreateObject("cam");
        c->SetTag("MainCamera");
        cam = c->AddComponent<oc::Camera>();
        // A fixed pixel size makes projected positions independent of any real window.
        cam->pixelWidth = 1920;
        cam->pixelHeight = 1080;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 30);
    }
};

TEST_F(OverlayTest, ALockedIconKeepsItsSizeOnAZoomedMinimap) {
    oc::Object* map = w.CreateObject("map");
    oc::Object* mcam = w.CreateObject("mcam", &map->transform());
    auto* c = mcam->AddComponent<oc::Camera>();
    c->orthographic = true;
    c->orthographicSize = 100;
    auto* ctrl = map->AddComponent<MiniMapCtrl>();
    ctrl->minHeight = 50;
    // The scale is the camera's orthographic size over minHeight: 100 / 50 = 2.
    EXPECT_FLOAT_EQ(ctrl->CurrentScale(), 2);
    oc::Object* icon = w.CreateObject("icon");
    icon->transform().SetLocalScale({1, 1, 1});
    icon->AddComponent<MMapIconLock>();
    Frames(1);
    // The icon started at 1 and is multiplied by that scale. On a map showing twice the area it
    // then keeps its apparent size.
    EXPECT_NEAR(icon->transform().localScale().x, 2, 1e-5);
}

TEST_F(OverlayTest, PointsBehindTheCameraArePinnedToTheSideWhereTheyAre) {
    oc::Object* canvas = w.CreateObject("canvas");
    canvas->AddComponent<oc::RectTransform>();
    canvas->AddComponent<oc::Canvas>();
    oc::Object* layer = w.CreateObject("layer", &canvas->transform());
    auto* container = layer->AddComponent<oc::RectTransform>();
    // Stretched over its parent with no size of its own, so its size is the canvas's and is known
    // only once a frame has laid it out.
    container->anchorMin = {0, 0};
    container->anchorMax = {1, 1};
    container->sizeDelta = {0, 0};
    auto* manager = layer->AddComponent<WorldOverlayManager>();
    manager->container = container;
    oc::Object* e = w.CreateObject("element", &layer->transform());
    auto* element = e->AddComponent<oc::RectTransform>();
    element->sizeDelta = {100, 50};
    Frames(1);
    const float half = container->size().x * 0.5f;
    // Without a layout the size would be zero and both edges would fall together, so the checks
    // below would mean nothing.
    ASSERT_GT(half, 0);
    const oc::Vec3 ahead = manager->GetRelativePosition({0, 0, 10}, *element);
    EXPECT_NEAR(ahead.x, 0, 1);
    EXPECT_NEAR(ahead.y, 0, 1);
    // A plain projection divides by depth, which is negative behind the camera, and so swaps left
    // and right: -5 / -10 gives +0.5. The manager has to undo that for the label to be on the
    // correct side.
    const oc::Vec3 behindLeft = manager->GetRelativePosition({-5, 0, -10}, *element);
    // The centre stops half the element's width of 100 before the edge, so the element stays fully
    // inside. In a container 1920 wide that would be 960 - 50 = 910 from the middle.
    EXPECT_NEAR(behindLeft.x, -(half - 50), 1) << "pinned to the left edge";
    const oc::Vec3 behindRight = manager->GetRelativePosition({5, 0, -10}, *element);
    EXPECT_NEAR(behindRight.x, half - 50, 1) << "pinned to the right edge";
}

TEST_F(OverlayTest, AnElementComesBackToADisabledOwnerAndDiesWithADestroyedOne) {
    oc::Object* stage = w.CreateObject("stage");
    stage->AddComponent<ExtraStageManager>();
    oc::Object* hud = w.CreateObject("hud");
    hud->AddComponent<oc::RectTransform>();
    hud->AddComponent<oc::Canvas>();
    oc::Object* layer = w.CreateObject("layer", &hud->transform());
    auto* container = layer->AddComponent<oc::RectTransform>();
    auto* manager = layer->AddComponent<WorldOverlayManager>();
    manager->container = container;
    // The elements made below are given no link to the layer. They reach it through this control
    // and the stage, so both must exist before an owner is activated.
    hud->AddComponent<UIControl>()->worldOverlayManager = layer;
    auto make = [&](const char* name) {
        oc::Object* owner = w.CreateObject(name);
        // Kept inactive while it is put together, so that the element field is set before the
        // component is first enabled.
        owner->SetActive(false);
        oc::Object* label = w.CreateObject("label", &owner->transform());
        auto* rect = label->AddComponent<oc::RectTransform>();
        owner->AddComponent<WorldSpaceOverlayElement>()->element = rect;
        owner->SetActive(true);
        return std::pair{owner, rect};
    };
    auto [kept, keptLabel] = make("kept");
    auto [gone, goneLabel] = make("gone");
    Frames(1);
    // While its owner is active the label lives under the shared layer, not under the owner.
    EXPECT_EQ(keptLabel->transform().parent(), &layer->transform());
    // Taken before the owner is destroyed, since the raw pointer will be of no use afterwards.
    oc::Ref<oc::Object> goneRef(&goneLabel->object());
    kept->SetActive(false);
    // The label is no longer a child of this owner, so destroying the owner does not take it
    // along. Without its own clean-up it would stay on the layer.
    w.Destroy(gone);
    Frames(2);
    EXPECT_EQ(keptLabel->transform().parent(), &kept->transform()) << "back under its owner";
    EXPECT_FALSE(goneRef) << "destroyed one frame later";
}

TEST_F(OverlayTest, AShadowShowsOnlyNearTheCameraAboveTheGround) {
    oc::Object* ground = w.CreateObject("ground");
    ground->SetLayer(0);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 250 to each side
    // and is below the caster in both positions.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<oc::BoxCollider>()->size = {500, 1, 500};
    oc::Object* caster = w.CreateObject("caster");
    oc::Object* blob = w.CreateObject("blob");
    auto* shadow = caster->AddComponent<SimpleShadow>();
    shadow->shadow = blob;
    shadow->shadowLayer = {"Default"};
    shadow->heightAdjust = 0.05f;
    caster->transform().SetPosition({0, 2, 80});
    Frames(2);
    EXPECT_FALSE(blob->activeSelf()) << "80 m from the camera";
    // From the origin this is sqrt(9 + 4 + 4900), or about 70.1, against about 80.0 before. The
    // distance at which shadows show lies between the two.
    caster->transform().SetPosition({3, 2, 70});
    Frames(2);
    EXPECT_TRUE(blob->activeSelf());
    // The ground at 0 plus heightAdjust, which lifts the blob off the surface. The caster's own
    // height of 2 plays no part.
    EXPECT_NEAR(blob->transform().position().y, 0.05f, 1e-3);
    EXPECT_NEAR(blob->transform().position().x, 3, 1e-3);
}

}  // namespace
