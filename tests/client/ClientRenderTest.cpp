/*
 * Renders small scenes offscreen, reads the picture back and checks the colour of chosen pixels.
 * One test drives PrimitiveRenderer directly between BeginFrame and EndFrame; the other builds an
 * engine world with two cameras and lets PaintWorld draw it. The window has to be open before the
 * renderer is initialised, and pixels are read once drawing is done. Lighting changes the exact
 * shades, so the checks use thresholds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "apps/client/GlWindow.h"
#include "apps/client/PrimitiveRenderer.h"

namespace {

using namespace overcity::client;

TEST(ClientRenderTest, DrawsLitShapesOverTheSkyOffscreen) {
    // SDL reads this variable when its video part starts, so it has to be set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    ASSERT_TRUE(window.Open("test", 160, 120, true)) << window.error();
    PrimitiveRenderer renderer;
    ASSERT_TRUE(renderer.Init()) << renderer.error();
    CameraView cam;
    cam.position = {0, 0, -5};
    renderer.BeginFrame(160, 120, cam, {0.8f, 0.9f, 1.0f, 1}, {0.2f, 0.4f, 0.9f, 1});
    renderer.Draw(Shape::Box, glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 2)), {1, 0, 0, 1});
    // A box off to the right (+X) must land in the right half of the picture.
    renderer.Draw(Shape::Sphere, glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)), {0, 1, 0, 1});
    renderer.EndFrame();
    const auto px = ReadPixels(160, 120);
    // Four bytes a pixel, rows from the top down: (80, 60) starts at byte (60 * 160 + 80) * 4 =
    // 38720.
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 160 + x) * 4]; };
    const std::uint8_t* centre = at(80, 60);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(centre[2], 40);
    const std::uint8_t* right = at(80 + 52, 60);
    EXPECT_GT(right[1], 100) << "the green sphere at +X is drawn right of centre";
    EXPECT_LT(right[0], 60);
    const std::uint8_t* top = at(2, 1);
    const std::uint8_t* bottom = at(2, 118);
    EXPECT_GT(top[2], 180) << "sky";
    // Red is 0.2 (about 51 of 255) in the zenith colour and 0.8 (about 204) in the horizon colour,
    // so it has to grow down the picture.
    EXPECT_LT(top[0], bottom[0]) << "the gradient runs from the horizon up to the zenith";
}

}  // namespace

#include "apps/client/WorldPainter.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

TEST(ClientRenderTest, ACameraWithAPartOfTheScreenDrawsAnInsetOverTheMainView) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    ASSERT_TRUE(window.Open("test", 200, 100, true)) << window.error();
    PrimitiveRenderer gl;
    ASSERT_TRUE(gl.Init()) << gl.error();
    oc::Engine engine;
    oc::Material red;
    red.SetColor({1, 0, 0, 1});
    oc::Object* box = engine.world().CreateObject("box");
    box->transform().SetPosition({0, 0, 50});
    box->AddComponent<oc::Renderer>()->SetSharedMaterial(&red);
    oc::Object* main = engine.world().CreateObject("main");
    main->SetTag("MainCamera");
    // The box at z = 50 lies 80 degrees off this camera's axis, so the red seen in the inset comes
    // from the other camera.
    main->transform().SetEulerAngles({-80, 0, 0});  // at the sky
    main->AddComponent<oc::Camera>();
    oc::Object* top = engine.world().CreateObject("minimap");
    top->transform().SetPosition({0, 30, 50});
    top->transform().SetEulerAngles({90, 0, 0});  // straight down
    auto* cam = top->AddComponent<oc::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 2;
    // Shares of the screen, with y counted from the bottom. On 200 x 100 this covers x 150 to 200
    // and the upper 50 rows, so the pixel (175, 25) read below is its centre.
    cam->rect = {0.75f, 0.5f, 0.25f, 0.5f};
    engine.Step(0.02);
    PaintWorld(engine, gl, 200, 100);
    const auto px = ReadPixels(200, 100);
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 200 + x) * 4]; };
    const std::uint8_t* inset = at(175, 25);  // top-right quarter, the box seen from above
    EXPECT_GT(inset[0], 150);
    EXPECT_LT(inset[2], 60);
    const std::uint8_t* sky = at(40, 60);
    EXPECT_GT(sky[2], sky[0]) << "the main view shows the sky";
}

}  // namespace
