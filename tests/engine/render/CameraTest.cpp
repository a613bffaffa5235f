/*
 * Checks how a camera maps world points to the screen and back, which renderers it sees, and how
 * materials store and copy their properties. The fixture builds an engine with one tagged camera,
 * and the camera tests then move, reconfigure or disable it. Each test gets a fresh engine, so a
 * changed pose or projection does not carry over. The material test makes its own engine because a
 * copy is created through the engine's assets.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace oc;

namespace {

struct CameraFixture : ::testing::Test {
    Engine engine{EngineConfig{}};
    Camera* cam = nullptr;
    void SetUp() override {
        Object* o = engine.world().CreateObject("Cam");
        o->SetTag("MainCamera");
        cam = o->AddComponent<Camera>();
        // The 2:1 shape matters to the visibility cases below, since it makes the view twice as
        // wide as it is high.
        cam->pixelWidth = 800;
        cam->pixelHeight = 400;
    }
};

TEST_F(CameraFixture, WorldToScreenAheadAndBehind) {
    EXPECT_EQ(Camera::main(), cam);
    Vec3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_NEAR(s.y, 200, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // To the right ahead lands right of centre; the same offset behind comes out mirrored
    // to the left, with negative depth.
    const Vec3 ahead = cam->WorldToViewportPoint({2, 1, 10});
    const Vec3 behind = cam->WorldToViewportPoint({2, 1, -10});
    EXPECT_GT(ahead.x, 0.5f);
    EXPECT_GT(ahead.y, 0.5f);
    EXPECT_LT(behind.z, 0);
    EXPECT_NEAR(behind.x - 0.5f, -(ahead.x - 0.5f), 1e-4f);
    EXPECT_NEAR(behind.y - 0.5f, -(ahead.y - 0.5f), 1e-4f);
    // A point on the camera plane stays finite.
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 0, 0}).x));
    // Top edge of a 60° view at 10 m.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10 * std::tan(glm::radians(30.0f)), 10}).y, 1.0f, 1e-4f);
}

TEST_F(CameraFixture, RaysAndRoundTripsFollowThePose) {
    cam->transform().SetPosition({5, 2, 0});
    cam->transform().SetEulerAngles({0, 90, 0});  // looking along +X
    const Ray r = cam->ScreenPointToRay({400, 200, 0});
    EXPECT_NEAR(r.direction.x, 1, 1e-4f);
    EXPECT_NEAR(r.origin.x, 5 + cam->nearClipPlane, 1e-4f);
    const Vec3 w(20, 3, -4);
    // The screen point's z carries the depth, here 20 - 5 = 15 m along +X. Without it the way back
    // could not tell which point on the ray was meant.
    const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
    EXPECT_NEAR(glm::length(back - w), 0, 1e-3f);
    cam->orthographic = true;
    cam->orthographicSize = 10;
    EXPECT_NEAR(cam->WorldToViewportPoint({50, 12, 0}).y, 1.0f, 1e-4f);  // 2 + 10 is the top edge
    const Vec3 ow(30, 5, -3);
    EXPECT_NEAR(glm::length(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(ow)) - ow), 0, 1e-3f);
}

TEST_F(CameraFixture, FrustumAndRendererVisibility) {
    Object* o = engine.world().CreateObject("Thing");
    auto* r = o->AddComponent<Renderer>();
    // With a 60° view the half height at 10 m is about 5.77 and the half width twice that, 11.55.
    // A centre at x = 11.8 lies outside but still counts as visible, so the object's extent is
    // tested and not just its centre; at 12.8 the extent no longer reaches in.
    struct Case {
        Vec3 pos;
        bool visible;
    } cases[] = {{{0, 0, 10}, true},   {{0, 0, -10}, false}, {{0, 0, 0.1f}, true}, {{0, 0, 999}, true},
                 {{0, 0, 1002}, false}, {{30, 0, 10}, false}, {{11.8f, 0, 10}, true}, {{12.8f, 0, 10}, false}};
    for (const Case& c : cases) {
        o->transform().SetPosition(c.pos);
        EXPECT_EQ(r->isVisible(), c.visible) << c.pos.x << " " << c.pos.z;
    }
    o->transform().SetPosition({0, 0, 10});
    // The object is still straight ahead, so the disabled camera alone must account for both
    // results.
    cam->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Material, PropertiesAndCopies) {
    Engine engine{EngineConfig{}};
    Material base;
    base.name = "Car";
    EXPECT_EQ(base.color(), Color{});
    EXPECT_EQ(base.mainTexture(), nullptr);
    base.SetColor(Color{1, 0, 0, 1});
    Texture tex;
    base.SetTexture(Material::kBaseMap, &tex);
    // The copy takes over the texture pointer, so both materials refer to the same texture, while
    // a colour set on the copy must leave the base red.
    Material* copy = base.Copy(engine.assets());
    EXPECT_EQ(copy->name, "Car (Instance)");
    EXPECT_EQ(copy->mainTexture(), &tex);
    copy->SetColor(Material::kBaseColor, Color{0, 1, 0, 1});
    EXPECT_EQ(base.color(), (Color{1, 0, 0, 1}));
    EXPECT_TRUE(copy->HasProperty("_BaseColor"));
    EXPECT_FALSE(copy->HasProperty("_Other"));
}

}  // namespace
