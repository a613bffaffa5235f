#include <vector>

#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/UIControl.h"
#include "game/player/BulletChase.h"
#include "game/player/CrossHair.h"
#include "game/player/ITargetable.h"
#include "game/player/LockOnIndicator.h"
#include "game/player/TargetDetector.h"
#include "engine/tween/TweenAnimation.h"

namespace {

// An enemy: a solid sphere on the layer "Enemy" tagged "Enemy", aimed at through a child.
class TestTarget : public oc::Component, public ITargetable {
public:
    oc::Transform* point = nullptr;
    oc::Transform* LockOnPoint() override { return point; }
};

class TargetingTest : public PlayerFixture {
protected:
    TargetingTest() {
        enemyLayer = engine_.layers().NameToLayer("Enemy");
        obstacleLayer = engine_.layers().NameToLayer("Obstacle");
        oc::Object* cam = world().CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<oc::Camera>();
        camera->pixelWidth = 1920;
        camera->pixelHeight = 1080;
    }
    oc::Object& Enemy(const char* name, const oc::Vec3& at) {
        oc::Object* o = world().CreateObject(name);
        o->SetLayer(enemyLayer);
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        o->AddComponent<oc::SphereCollider>()->radius = 0.5f;
        oc::Object* p = world().CreateObject("LockOn", &o->transform());
        p->SetLayer(enemyLayer);
        o->AddComponent<TestTarget>()->point = &p->transform();
        return *o;
    }
    static oc::Object& PointOf(oc::Object& enemy) { return enemy.GetComponent<TestTarget>()->point->object(); }
    oc::Object& Wall(const oc::Vec3& at, const oc::Vec3& size) {
        oc::Object* o = world().CreateObject("Wall");
        o->SetLayer(obstacleLayer);
        o->transform().SetPosition(at);
        o->AddComponent<oc::BoxCollider>()->size = size;
        return *o;
    }
    // The player's detector: a 30 m trigger on a child of a kinematic body.
    TargetDetector& Detector() {
        StandInPlayer& player = MakeStage();
        auto* body = player.object().AddComponent<oc::Rigidbody>();
        body->isKinematic() = true;
        oc::Object* d = world().CreateObject("Detector", &player.transform());
        auto* trigger = d->AddComponent<oc::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 30;
        auto* detector = d->AddComponent<TargetDetector>();
        detector->obstacleLayerMask = {"Obstacle", "Enemy"};
        detector->targetTags = {"Enemy"};
        d->SetActive(false);  // as the template: the masks are read when it is enabled
        d->SetActive(true);
        return *detector;
    }
    oc::Object* MarkedPoint() {
        if (!LockOnIndicator::HaveInstance() || !LockOnIndicator::Instance()->isShowing()) return nullptr;
        oc::Transform* parent = LockOnIndicator::Instance()->transform().parent();
        return parent ? &parent->object() : nullptr;
    }
    int enemyLayer = -1, obstacleLayer = -1;
    oc::Camera* camera = nullptr;
};

TEST_F(TargetingTest, TheMarkerGoesToTheNearestVisibleEnemyAndMovesWhenItHidesBehindAWall) {
    camera->transform().SetPosition({0, 0, -5});
    TargetDetector& detector = Detector();
    oc::Object& near = Enemy("Near", {0, 0, 10});
    oc::Object& far = Enemy("Far", {6, 0, 10.392f});  // 12 m from the player
    Step(10);
    ASSERT_EQ(detector.targetList.size(), 2u);
    EXPECT_EQ(MarkedPoint(), &PointOf(near));
    EXPECT_EQ(LockOnIndicator::Instance()->transform().localPosition(), oc::Vec3(0));
    EXPECT_EQ(LockOnIndicator::Instance()->transform().localScale(), oc::Vec3(1));

    oc::Object& shield = Wall({0, 0, 5}, {2, 4, 0.5f});  // between the camera and the near one only
    shield.SetTag("Enemy");  // a part of a target does not hide it
    Step(7);
    EXPECT_EQ(MarkedPoint(), &PointOf(near));
    shield.SetTag("Untagged");
    Step(7);  // a little over 0.1 s
    EXPECT_EQ(MarkedPoint(), &PointOf(far));

    // A parked (pooled) target is passed over.
    world().DestroyImmediate(&shield);
    Step(7);
    ASSERT_EQ(MarkedPoint(), &PointOf(near));
    near.SetActive(false);
    Step(7);
    EXPECT_EQ(MarkedPoint(), &PointOf(far));
    EXPECT_EQ(detector.targetList.size(), 1u);

    // Off the layer "Enemy" (a corpse) it leaves the list; gone, the marker hides.
    PointOf(far).SetLayer(engine_.layers().NameToLayer("Corpse"));
    Step(7);
    EXPECT_TRUE(detector.targetList.empty());
    EXPECT_EQ(MarkedPoint(), nullptr);
    EXPECT_FALSE(LockOnIndicator::Instance()->isShowing());
}

TEST_F(TargetingTest, AimingHidesTheMarkerAndLeavingAimBringsItBack) {
    TargetDetector& detector = Detector();
    oc::Object& enemy = Enemy("Enemy", {0, 0, 8});
    Step(10);
    ASSERT_EQ(MarkedPoint(), &PointOf(enemy));
    detector.object().SetActive(false);
    EXPECT_TRUE(detector.targetList.empty());
    EXPECT_FALSE(LockOnIndicator::Instance()->isShowing());
    Step(10);
    EXPECT_FALSE(LockOnIndicator::Instance()->isShowing());
    detector.object().SetActive(true);
    Step(10);
    EXPECT_EQ(MarkedPoint(), &PointOf(enemy));
    detector.SetEnabled(false);  // the component alone, as the vehicle driver may
    EXPECT_FALSE(LockOnIndicator::Instance()->isShowing());
    detector.SetEnabled(true);
    Step(10);
    EXPECT_EQ(detector.targetList.size(), 1u);
    EXPECT_EQ(MarkedPoint(), &PointOf(enemy));

    // A destroyed target drops out of the list; a fresh marker is made if it went with it.
    world().Destroy(&enemy);
    Step(10);
    EXPECT_TRUE(detector.targetList.empty());
    EXPECT_EQ(MarkedPoint(), nullptr);
}

class CrossHairTest : public TargetingTest {
protected:
    CrossHair& Reticle() {
        oc::Object* zone = engine_.assets().Instantiate("Prefab/UI/Controls/CrossHair", &Canvas().transform());
        auto* c = zone->GetComponentInChildren<CrossHair>(true);
        c->obstacleLayerMask = {"Obstacle", "Enemy"};
        c->targetTags = {"Enemy"};
        return *c;
    }
};

TEST_F(CrossHairTest, TargetsBehindTheCameraOrOutsideTheLockZoneAreNeverLocked) {
    CrossHair& reticle = Reticle();
    Enemy("Behind", {0, 0, -1.5f});  // inside the search box at its start, behind the lens
    Enemy("Aside", {7, 0, 10});      // on screen, right of the 900 px zone
    reticle.Show(false, false);
    Step(30);
    EXPECT_EQ(reticle.currentLockTarget.get(), nullptr);
    oc::Object& ahead = Enemy("Ahead", {1, 0.5f, 10});
    Step(7);
    EXPECT_EQ(reticle.currentLockTarget.get(), &PointOf(ahead));

    // The reticle sits on the target, in the zone's local space.
    const oc::Vec3 s = camera->WorldToScreenPoint(PointOf(ahead).transform().position());
    const oc::Vec3 local = reticle.transform().localPosition();
    EXPECT_NEAR(local.x, s.x - 960, 0.01f);
    EXPECT_NEAR(local.y, s.y - 540, 0.01f);
    // Sliding out of the zone drops the lock at once and recentres.
    ahead.transform().SetPosition({8, 0.5f, 10});
    Step();
    EXPECT_EQ(reticle.currentLockTarget.get(), nullptr);
    EXPECT_EQ(reticle.transform().localPosition(), oc::Vec3(0));
}

TEST_F(CrossHairTest, OfTwoCandidatesAtTheSamePixelDistanceTheFirstOfTheBoxCastWins) {
    CrossHair& reticle = Reticle();
    // Both on the screen centre; the farther is created first, the box cast returns the
    // nearer first, and the nearer one's body does not hide the farther (tagged "Enemy").
    oc::Object& far = Enemy("Far", {0, 0, 20});
    oc::Object& near = Enemy("Near", {0, 0, 10});
    reticle.Show(false, false);
    Step(2);
    const auto hits = oc::Physics::Instance().BoxCastAll(camera->transform().position(), reticle.lockOnBox,
                                                         oc::kForward, reticle.range);
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_EQ(&hits[0].collider->object(), &near);
    EXPECT_EQ(reticle.currentLockTarget.get(), &PointOf(near));
    (void)far;
}

TEST_F(CrossHairTest, InHookOrScopeModeALockLastsASecondBeforeTheNextSearch) {
    for (const bool hook : {true, false}) {
        CrossHair& reticle = Reticle();
        oc::Object& enemy = Enemy("Enemy", {0, 0, 10});
        reticle.Show(hook, !hook);
        EXPECT_EQ(reticle.hookCrossHair->activeSelf(), hook);
        EXPECT_FALSE(reticle.shooterCrossHair->object().activeSelf());
        EXPECT_EQ(reticle.shooterSRBackground->enabled(), !hook);
        ASSERT_EQ(reticle.currentLockTarget.get(), &PointOf(enemy)) << hook;
        enemy.transform().SetPosition({0, 0, -10});  // behind the camera now
        Step(18, 0.05);                               // 0.9 s
        EXPECT_EQ(reticle.currentLockTarget.get(), &PointOf(enemy)) << hook;
        Step(8, 0.05);  // 1.3 s
        EXPECT_EQ(reticle.currentLockTarget.get(), nullptr) << hook;
        reticle.Close();
        EXPECT_FALSE(reticle.object().activeSelf());
        EXPECT_FALSE(reticle.shooterSRBackground->enabled());
        world().DestroyImmediate(&enemy);
        world().DestroyImmediate(&reticle.transform().parent()->object());  // the lock zone
    }
}

TEST_F(TargetingTest, AHomingShotChasesTheMarkedTargetAndFliesStraightWithoutOne) {
    Detector();
    oc::Object& enemy = Enemy("Enemy", {0, 0, 10});
    Step(10);
    ASSERT_EQ(MarkedPoint(), &PointOf(enemy));

    auto fire = [&] {
        oc::Object* shot = world().CreateObject("Shot");
        shot->SetActive(false);
        shot->transform().SetPosition({-5, 0, 0});
        auto* body = shot->AddComponent<oc::Rigidbody>();
        body->useGravity() = false;
        body->velocity() = {0, 0, 20};
        auto* chase = shot->AddComponent<BulletChase>();
        shot->SetActive(true);
        return chase;
    };
    BulletChase* chase = fire();
    EXPECT_EQ(chase->target.get(), &PointOf(enemy));
    Step(7);
    const oc::Vec3 v = chase->rBody->velocity();
    EXPECT_NEAR(glm::length(v), 20, 1e-3);
    const oc::Vec3 to = glm::normalize(PointOf(enemy).transform().position() - chase->transform().position());
    EXPECT_GT(glm::dot(glm::normalize(v), to), 0.99f);

    world().Destroy(&enemy);
    Step(10);
    BulletChase* straight = fire();
    EXPECT_EQ(straight->target.get(), nullptr);
    Step(10);
    EXPECT_EQ(straight->rBody->velocity(), oc::Vec3(0, 0, 20));
}

}  // namespace
