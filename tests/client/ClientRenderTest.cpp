#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "apps/client/GlWindow.h"
#include "apps/client/PrimitiveRenderer.h"

namespace {

using namespace overcity::client;

TEST(ClientRenderTest, DrawsLitShapesOverTheSkyOffscreen) {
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
    EXPECT_LT(top[0], bottom[0]) << "the gradient runs from the horizon up to the zenith";
}

}  // namespace
