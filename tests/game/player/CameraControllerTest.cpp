#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/player/RotationJoystick.h"

namespace {

class CameraControllerTest : public PlayerFixture {
protected:
    CameraControllerTest() {
        target = world().CreateObject("GlideCamPos");
        oc::Object* cam = world().CreateObject("MainCamera");
        cam->SetActive(false);
        cam->transform().SetPosition({0, 0, -6});  // already where it follows from
        cam->AddComponent<oc::Camera>();
        follow = cam->AddComponent<CameraController>();
        follow->SetTargetFollow(target);
        follow->isFollowing = true;
        swipe = world().CreateObject("SwipeArea")->AddComponent<RotationJoystick>();
    }
    // Frames of 0.1 s (a turn factor of 1) with a finger in the right half moving by
    // `screens` of the screen per second; the first frame only picks the finger up.
    void Swipe(oc::Vec2 screens, int frames) {
        input().TouchDown(7, finger);
        Step(1, 0.1);
        finger += oc::Vec2(1, 0);
        input().TouchMove(7, finger);
        Step(1, 0.1);
        for (int i = 0; i < frames; ++i) {
            finger += screens * 0.1f * oc::Vec2(1920, 1080);
            input().TouchMove(7, finger);
            Step(1, 0.1);
        }
        input().TouchUp(7);
        Step(1, 0.1);
        finger = oc::Vec2(1400, 500);
    }
    float Yaw() const { return follow->transform().localEulerAngles().y; }
    float Pitch() const { return oc::WrapAngle(follow->transform().localEulerAngles().x); }
    oc::Object& Wall(float z) {
        oc::Object* o = world().CreateObject("Wall");
        o->SetLayer(engine_.layers().NameToLayer("Obstacle"));
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<oc::BoxCollider>()->size = {4, 4, 0.5f};
        return *o;
    }

    oc::Object* target = nullptr;
    CameraController* follow = nullptr;
    RotationJoystick* swipe = nullptr;
    oc::Vec2 finger{1400, 500};
};

TEST_F(CameraControllerTest, ASwipeTurnsYawTwentyTimesAsStronglyAsPitchWithinTheLimits) {
    follow->object().SetActive(true);
    EXPECT_FLOAT_EQ(follow->rotationY, 0);  // taken from the camera's rotation
    Swipe({0.1f, 0.1f}, 1);
    // 0.1 × 0.75 × 60 degrees of yaw, 0.1 × 0.75 × 3 of pitch (looking up: negative x).
    EXPECT_NEAR(Yaw(), 4.5f, 1e-2);
    EXPECT_NEAR(follow->rotationY, 0.225f, 1e-3);
    EXPECT_NEAR(Pitch(), -0.225f, 1e-2);

    Swipe({0, 20}, 10);  // far upwards: pitch stops at the limit
    EXPECT_FLOAT_EQ(follow->rotationY, 70);
    EXPECT_NEAR(Pitch(), -70, 0.05f);
    Swipe({0, -20}, 20);
    EXPECT_FLOAT_EQ(follow->rotationY, -70);
    EXPECT_NEAR(Pitch(), 70, 0.05f);

    // Locked, swipes do nothing; unlocking takes the rotation as it stands.
    follow->SetLockRotation(true);
    follow->transform().SetLocalEulerAngles({10, 30, 0});
    Swipe({0.5f, 0.5f}, 3);
    EXPECT_NEAR(Yaw(), 30, 1e-2);
    follow->SetLockRotation(false);
    EXPECT_NEAR(follow->rotationY, -10, 1e-3);
    EXPECT_NEAR(follow->rotationX, 30, 1e-3);
}

TEST_F(CameraControllerTest, AnObstacleNearTheCameraPullsItInAFartherOnePutsItFourMetresBehind) {
    follow->lockRotation = true;
    follow->object().SetActive(true);
    Step();
    EXPECT_NEAR(glm::distance(follow->transform().position(), oc::Vec3(0, 0, -6)), 0, 1e-4);

    oc::Object& near = Wall(-5);  // its face towards the target is 1.25 m from the camera
    Step();
    EXPECT_NEAR(glm::distance(follow->transform().position(), oc::Vec3(0, 0, -4.75f)), 0, 1e-3);
    world().DestroyImmediate(&near);
    Step();
    EXPECT_NEAR(glm::distance(follow->transform().position(), oc::Vec3(0, 0, -6)), 0, 1e-4);

    Wall(-1.5f);  // its face is 4.75 m from the camera
    Step();
    EXPECT_NEAR(glm::distance(follow->transform().position(), oc::Vec3(0, 0, -4)), 0, 1e-3);
}

TEST_F(CameraControllerTest, EnablingGlidesIntoPlaceAndFollowingWithoutATargetIsLogged) {
    follow->lockRotation = true;
    follow->transform().SetPosition({3, 0, -6});
    follow->object().SetActive(true);
    Step();
    EXPECT_GT(follow->transform().position().x, 2.5f);
    Step(70);
    EXPECT_NEAR(glm::distance(follow->transform().position(), oc::Vec3(0, 0, -6)), 0, 1e-3);

    follow->SetTargetFollow(nullptr);
    follow->SetFollow(true);
    EXPECT_TRUE(engine_.log().Contains(
        "isFollow is set to true but there is no target is set! SetTargetFollow must be called first!"));
    EXPECT_TRUE(follow->isFollowing);
    Step();  // nothing to follow: nothing happens
    follow->SetTargetFollow(target);
    follow->StartFollow();
    EXPECT_EQ(follow->CurrentTarget(), target);
    EXPECT_EQ(engine_.log().Count("isFollow is set to true"), 1);
}

}  // namespace
