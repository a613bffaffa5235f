/*
 * Places a car and a separate camera object in a world, then steps the engine and checks where the
 * follow component puts the camera. It covers following, easing after a turn, switching to a
 * viewpoint and back, and being disabled.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {

TEST(VehicleCameraTest, FollowsBehindAndAboveItsTargetOrSitsAtAViewpoint) {
    oc::EngineConfig config;
    config.stderrLevel = oc::LogLevel::Error;
    oc::Engine engine(config);
    oc::World& w = engine.world();
    oc::Object* car = w.CreateObject("Car");
    car->transform().SetPositionAndRotation({10, 0, 5}, oc::EulerToQuat({0, 90, 0}));  // facing +x
    oc::Object* hood = w.CreateObject("Hood", &car->transform());
    hood->transform().SetLocalPosition({0, 1.5f, 0.5f});
    oc::Object* camObject = w.CreateObject("Camera");
    auto* cam = w.CreateObject("Follow")->AddComponent<oc::VehicleCamera>();
    cam->cameraObject = camObject;
    cam->distance = 6;
    cam->height = 2;
    cam->angle = 0;
    cam->cameraViews = {hood};
    cam->SetTarget(car);
    engine.Step(1.0 / 30);
    // Level behind the car (angle 0): 6 m back along -x, 2 m up.
    const oc::Vec3 p = camObject->transform().position();
    // The car stands at x = 10 facing +x, so 10 - 6 = 4. Height is 0 + 2, and z stays at the car's
    // 5.
    EXPECT_NEAR(p.x, 4, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-3);
    EXPECT_NEAR(p.z, 5, 1e-3);
    EXPECT_NEAR(glm::dot(camObject->transform().forward(), oc::Vec3(1, 0, 0)), 1, 1e-4);

    // A turn of the car: the camera swings round over a few frames, not at once.
    car->transform().SetRotation(oc::EulerToQuat({0, 0, 0}));
    engine.Step(1.0 / 30);
    // A dot product below 0.9 means the view is still more than 25 degrees off after one step. The
    // 90 steps below give it three seconds to settle.
    EXPECT_LT(glm::dot(camObject->transform().forward(), oc::Vec3(0, 0, 1)), 0.9f);
    for (int i = 0; i < 90; ++i) engine.Step(1.0 / 30);
    EXPECT_NEAR(glm::dot(camObject->transform().forward(), oc::Vec3(0, 0, 1)), 1, 1e-3);

    cam->NextView();
    engine.Step(1.0 / 30);
    EXPECT_LT(glm::distance(camObject->transform().position(), hood->transform().position()), 1e-4f);
    cam->NextView();
    // The list has one viewpoint, so the second call runs past its end and the index returns to -1
    // at once, without a step.
    EXPECT_EQ(cam->currentView, -1) << "past the last viewpoint: following again";

    // Switched off, it leaves the camera alone.
    cam->SetEnabled(false);
    camObject->transform().SetPosition({0, 50, 0});
    engine.Step(1.0 / 30);
    EXPECT_EQ(camObject->transform().position(), oc::Vec3(0, 50, 0));
}

}  // namespace
