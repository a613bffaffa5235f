/*
 * Drives the boss event through its cut-scene, spawn, payout and early exit, checking what it
 * takes over and what it gives back. SetUp builds the ground, cameras, quest manager and event
 * prefab; a test then calls Activate, steps the world and looks the spawned bosses up in it.
 * Activate takes the camera, the input lock and the player's immortality at once, the boss appears
 * part-way through, and control returns about 2 s in. Bosses outlive both the scene and the event,
 * so a test that waits for a fresh one must remove the last one first.
 */
#include <gtest/gtest.h>

#include "WorldEventFixture.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GlobalAudioManager.h"
#include "game/core/ParticleElement.h"
#include "game/player/CameraController.h"
#include "game/population/AIContoller.h"
#include "game/quests/QuestIndicator.h"
#include "game/quests/QuestManager.h"
#include "game/world_events/BossFight.h"
#include "game/world_events/BossFightEvent.h"
#include "platform/character/ControllerInput.h"
#include "platform/character/HealthComponent.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {

// The stage's cameras as the city has them: one main camera moved by the third-person camera
// on foot, by its own scripted controller in a glide and by the vehicle camera while driving.
class BossFightTest : public WorldEventTest {
protected:
    // The base SetUp runs first because it enters the stage that provides player and stageManager,
    // to which the cameras and the input are attached. Only thirdPerson is left enabled of the
    // three camera controllers: that is the on-foot state later tests expect to get back.
    void SetUp() override {
        WorldEventTest::SetUp();
        // One metre thick and centred at y = -0.5, so its top lies at y = 0; it reaches 200 m from
        // the origin on each side.
        oc::Object* ground = Create("Ground", {0, -0.5f, 0});
        ground->SetLayer(engine_.layers().NameToLayer("Ground"));
        ground->AddComponent<oc::BoxCollider>()->size = {400, 1, 400};

        oc::Object* q = Create("Quests");
        quests = q->AddComponent<QuestManager>();
        // Solid colliders on this layer block a drop; the crowded-spot and roof tests put their
        // blocks on it for that reason.
        quests->obstacleLayer = {"Building"};

        oc::Object* cam = Create("Main Camera", {0, 3, -6});
        cam->SetTag("MainCamera");
        cam->AddComponent<oc::Camera>();
        scripted = cam->AddComponent<CameraController>();
        scripted->SetEnabled(false);
        thirdPerson = cam->AddComponent<oc::ThirdPersonCamera>();
        thirdPerson->SetTarget(&player->object());
        stageManager->simpleCam = cam;

        input = player->object().AddComponent<oc::ControllerInput>();

        oc::Object* v = Create("VehicleCamera");
        vehicle = v->AddComponent<oc::VehicleCamera>();
        vehicle->cameraObject = cam;
        vehicle->SetEnabled(false);
        oc::Object* pop = Create("Population");
        auto* population = pop->AddComponent<AIContoller>();
        population->playerCamera = thirdPerson;
        population->vehicleCamera = vehicle;

        oc::Object* e = engine_.assets().Instantiate("Prefab/WorldEvents/PfBossFight");
        ASSERT_NE(e, nullptr);
        e->SetActive(false);
        boss = e->GetComponent<BossFightEvent>();
        ASSERT_NE(boss, nullptr);
        Step();
    }

    std::vector<BossFight*> Bosses() { return engine_.world().FindObjectsOfType<BossFight>(); }
    // Steps until a boss appears (at most 2 s); its position then.
    BossFight* WaitForBoss(oc::Vec3& at) {
        // The position is read in the step the boss is first seen, before it has fallen far, so
        // its drop height can still be checked. A boss already in the world ends the wait after
        // one step, so callers that repeat destroy the earlier one. On a null return, at is left
        // as it was.
        for (int i = 0; i < 120; ++i) {
            Step();
            if (auto all = Bosses(); !all.empty()) {
                at = all.back()->transform().position();
                return all.back();
            }
        }
        return nullptr;
    }
    oc::Transform& cam() { return stageManager->simpleCam->transform(); }
    void Kill(BossFight& fight) {
        oc::DamageRecord blow;
        blow.damageValue = 100000;
        blow.ignoreDefence = true;
        fight.health->TakeDamage(blow);
    }

    QuestManager* quests = nullptr;
    CameraController* scripted = nullptr;
    oc::ThirdPersonCamera* thirdPerson = nullptr;
    oc::VehicleCamera* vehicle = nullptr;
    oc::ControllerInput* input = nullptr;
    BossFightEvent* boss = nullptr;
};

TEST_F(BossFightTest, TheBossDropsInAheadOfThePlayerTowardTheEventWithItsMarkerAndAPortal) {
    player->transform().SetPosition({10, 2, -4});
    // Repeated because the drop point is scattered and a single round could pass by luck. With the
    // player at (10, 2, -4) and the event due east, the point 6 m ahead has x = 16 and z = -4, and
    // the height is 2 + 35 = 37.
    for (int round = 0; round < 5; ++round) {
        boss->Activate({90, 0, -4});  // due east of the player
        oc::Vec3 at;
        BossFight* fight = WaitForBoss(at);
        ASSERT_NE(fight, nullptr) << round;
        EXPECT_NEAR(at.y, 2 + BossFightEvent::kSpawnHeight, 0.2f) << "35 m above the player";
        EXPECT_LE(Horizontal(at, {16, 0, -4}), BossFightEvent::kScatter + 1e-3f) << "within 9 m of the point 6 m east";
        EXPECT_EQ(fight->transform().rotation(), oc::Quat(1, 0, 0, 0));
        ASSERT_NE(fight->object().GetComponentInChildren<QuestIndicator>(true), nullptr) << "marked";
        EXPECT_EQ(fight->marker.get(), fight->object().GetComponentInChildren<QuestIndicator>(true));
        // Matched by place as well as by name, so a portal left at another spot does not count.
        bool portal = false;
        for (ParticleElement* fx : engine_.world().FindObjectsOfType<ParticleElement>())
            if (fx->object().name() == "PfBossPortal" && glm::distance(fx->transform().position(), at) < 0.2f) portal = true;
        EXPECT_TRUE(portal);
        StepSeconds(1.6);  // the cut-scene ends
        EXPECT_FALSE(boss->cutSceneRunning());
        // Without this the next WaitForBoss would return the old boss, by then fallen well below
        // its drop height.
        engine_.world().Destroy(&fight->object());
        Step();
    }
}

TEST_F(BossFightTest, ACrowdedSpotCancelsTheEventAndLeavesEverythingAsItWas) {
    // Spans y = 10 to 50 and 50 m each way from the origin. A drop 35 m up, at most 6 + 9 = 15 m
    // from the player, therefore lies inside it wherever the scatter puts it.
    oc::Object* block = Create("Tower", {0, 30, 0});
    block->SetLayer(engine_.layers().NameToLayer("Building"));
    block->AddComponent<oc::BoxCollider>()->size = {100, 40, 100};
    Step();
    boss->Activate({60, 0, 0});
    EXPECT_FALSE(boss->cutSceneRunning());
    // Longer than a whole cut-scene, so a boss that was only delayed would show up here.
    StepSeconds(2.5);
    EXPECT_TRUE(Bosses().empty());
    EXPECT_TRUE(thirdPerson->enabled());
    EXPECT_FALSE(input->lockInput);
    EXPECT_FALSE(player->immortal);

    // A trigger on the obstacle layer does not count.
    block->GetComponent<oc::BoxCollider>()->isTrigger = true;
    engine_.system<oc::Physics>()->SyncTransforms();  // a live collider's settings changed
    Step();
    boss->Activate({60, 0, 0});
    oc::Vec3 at;
    EXPECT_NE(WaitForBoss(at), nullptr);
}

// The drop height clears every roof, so the spot was only checked up there: a boss dropped
// over a building landed on its roof and hunted the player from above for the rest of the
// session (the play bot stood under it for ten minutes). Spots over a roof are passed over.
TEST_F(BossFightTest, TheBossIsNeverDroppedOntoARoof) {
    player->transform().SetPosition({10, 0, -4});
    // The block covers x = 16 to 116 and is 12 m high. Its edge runs through the middle of the
    // scatter circle (x = 7 to 25), so some spots are over the roof and some are over open ground,
    // while the drop height is clear of both.
    oc::Object* block = Create("Block", {16 + 50, 6, -4});  // everything east of x = 16
    block->SetLayer(engine_.layers().NameToLayer("Building"));
    block->AddComponent<oc::BoxCollider>()->size = {100, 12, 100};
    Step();
    int dropped = 0;
    for (int round = 0; round < 5; ++round) {
        boss->Activate({90, 0, -4});
        oc::Vec3 at;
        BossFight* fight = WaitForBoss(at);
        // Skipping is fine as no boss was made, so there is none to remove before the next round;
        // the count after the loop makes sure that not every round ended this way.
        if (!fight) continue;  // every try fell on the roof: no boss this time
        ++dropped;
        EXPECT_LT(at.x, 16.0f) << "not over the roof";
        StepSeconds(1.6);
        engine_.world().Destroy(&fight->object());
        Step();
    }
    EXPECT_GT(dropped, 0);
    // Now covers x = -34 to 66, which takes in the whole scatter circle, so no try can find open
    // ground and Activate must give up at once.
    block->transform().SetPosition({16, 6, -4});  // now under the whole spot
    // Makes physics take in the moved block before the event queries it.
    engine_.system<oc::Physics>()->SyncTransforms();
    Step();
    boss->Activate({90, 0, -4});
    EXPECT_FALSE(boss->cutSceneRunning());
}

TEST_F(BossFightTest, TheCutSceneTakesTheCameraToTheSpotAndGivesItBack) {
    Step(10);  // the third-person camera has placed the view
    // Both positions are kept from before the event, so the camera's return can be measured
    // against the view it had beside the player.
    const oc::Vec3 before = cam().position();
    const oc::Vec3 playerStart = player->transform().position();
    boss->Activate({60, 0, 0});
    // Checked with no step in between: the takeover happens inside Activate itself, so there is no
    // frame in which the player could still act.
    ASSERT_TRUE(boss->cutSceneRunning());
    EXPECT_FALSE(thirdPerson->enabled());
    EXPECT_FALSE(scripted->enabled());
    EXPECT_FALSE(vehicle->enabled());
    EXPECT_TRUE(input->lockInput);
    EXPECT_TRUE(player->immortal);
    ASSERT_TRUE(boss->camArchon);
    EXPECT_EQ(boss->camArchon->transform().parent(), &player->transform()) << "the anchor rides on the player";

    oc::Vec3 at;
    BossFight* fight = WaitForBoss(at);
    ASSERT_NE(fight, nullptr);
    // 20 m short of the spot, looking at it.
    EXPECT_NEAR(glm::distance(cam().position(), at), BossFightEvent::kShotDistance, 0.3f);
    // A dot product of 0.999 between unit vectors allows about 2.6 degrees of error.
    EXPECT_GT(glm::dot(cam().forward(), glm::normalize(at - cam().position())), 0.999f);
    EXPECT_TRUE(input->lockInput);
    EXPECT_TRUE(player->immortal);

    // The player moves meanwhile: the camera comes back to where it stood beside the player.
    player->transform().SetPosition(playerStart + oc::Vec3(3, 0, 0));
    // Counted from the moment the boss appears: still running after 1.4 s, over by 1.6 s. Together
    // with the wait for the spawn that makes about 2 s.
    StepSeconds(1.4);
    EXPECT_TRUE(boss->cutSceneRunning()) << "about 2 s in all";
    StepSeconds(0.2);
    EXPECT_FALSE(boss->cutSceneRunning());
    EXPECT_TRUE(thirdPerson->enabled());
    EXPECT_FALSE(scripted->enabled());
    EXPECT_FALSE(vehicle->enabled()) << "on foot the vehicle camera stays off";
    EXPECT_FALSE(input->lockInput);
    EXPECT_FALSE(player->immortal);
    EXPECT_EQ(boss->camArchon->transform().parent(), boss->transform().parent()) << "the anchor is put back";
    // The player was moved 3 m along x during the scene. A camera sent back to its old world
    // position would be 3 m off and fail the 1 m limit.
    EXPECT_LT(glm::distance(cam().position(), before + oc::Vec3(3, 0, 0)), 1.0f);
    EXPECT_TRUE(fight->object().activeInHierarchy()) << "the boss stays to fight";
}

TEST_F(BossFightTest, EachCameraControllerGetsItsOwnStateBack) {
    // Exactly one controller is on in each row, so giving a state back to the wrong controller, or
    // simply turning the third-person camera on, would fail at least one row.
    struct Case {
        const char* name;
        bool thirdPerson, scripted, vehicle;   // before
        bool vehicleAfter;
    } cases[] = {
        {"on foot", true, false, false, false},
        {"driving", false, false, true, true},
        {"gliding", false, true, false, false},
    };
    for (const Case& c : cases) {
        thirdPerson->SetEnabled(c.thirdPerson);
        scripted->SetEnabled(c.scripted);
        vehicle->SetEnabled(c.vehicle);
        boss->Activate({0, 0, 60});
        ASSERT_TRUE(boss->cutSceneRunning()) << c.name;
        // One second falls inside the scene and the further 1.2 s go past its end, so both the
        // takeover and the return are seen.
        StepSeconds(1);
        EXPECT_FALSE(thirdPerson->enabled() || scripted->enabled() || vehicle->enabled()) << c.name;
        StepSeconds(1.2);
        ASSERT_FALSE(boss->cutSceneRunning()) << c.name;
        EXPECT_EQ(thirdPerson->enabled(), c.thirdPerson) << c.name;
        EXPECT_EQ(scripted->enabled(), c.scripted) << c.name;
        EXPECT_EQ(vehicle->enabled(), c.vehicleAfter) << c.name;
    }
}

TEST_F(BossFightTest, APausedStageStretchesTheCutScene) {
    boss->Activate({60, 0, 0});
    stageManager->PauseStage();
    // More than twice the length of the scene: were it running on real time, it would be over and
    // the boss would be there.
    StepSeconds(5);
    EXPECT_TRUE(boss->cutSceneRunning());
    EXPECT_TRUE(Bosses().empty()) << "the spawn wait runs on game time";
    stageManager->ResumeStage();
    // No scene time passed during the pause, so the full 2 s are still due after it.
    StepSeconds(2.2);
    EXPECT_FALSE(boss->cutSceneRunning());
    EXPECT_EQ(Bosses().size(), 1u);
    EXPECT_FALSE(input->lockInput);
}

TEST_F(BossFightTest, ADeadBossPaysOnceAndItsMarkerAndMusicGo) {
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(boss->fightMusic, nullptr);
    // Rewards are checked as differences from the balance the profile starts with.
    const int money = Profile().Money(), gems = Profile().Gem();
    boss->Activate({60, 0, 0});
    StepSeconds(2.2);
    boss->Activate({-60, 0, 0});  // a second boss while the first lives
    StepSeconds(2.2);
    // Both bosses come from the same event, so it does not matter which one is first in the list.
    auto fights = Bosses();
    ASSERT_EQ(fights.size(), 2u);
    EXPECT_EQ(boss->liveBosses(), 2);
    EXPECT_EQ(audio->music->clip, boss->fightMusic);

    boss->Deactivate();
    StepSeconds(0.5);
    EXPECT_EQ(Bosses().size(), 2u) << "ending the event removes no boss";

    Kill(*fights[0]);
    Kill(*fights[0]);  // a dead boss raises nothing more
    Step();
    EXPECT_EQ(Profile().Money(), money + boss->moneyReward);
    EXPECT_EQ(Profile().Gem(), gems + boss->gemReward);
    // With a reward of zero the money check above would pass even if no pay were given.
    EXPECT_GT(boss->moneyReward, 0);
    EXPECT_FALSE(fights[0]->marker) << "the marker goes with the fight";
    EXPECT_EQ(audio->music->clip, boss->fightMusic) << "one boss still lives";

    // The other leaves the scene alive: no pay, and the music is the city's again.
    engine_.world().Destroy(&fights[1]->object());
    // fights[1] must not be used from here on, since its object has been destroyed; the dead
    // fights[0] stays in the world a while longer.
    Step();
    EXPECT_EQ(Profile().Money(), money + boss->moneyReward);
    EXPECT_EQ(boss->liveBosses(), 0);
    EXPECT_EQ(audio->music->clip, audio->originalMusic);

    // The corpse's removal later counts nothing twice.
    StepSeconds(6);
    EXPECT_TRUE(Bosses().empty());
    EXPECT_EQ(boss->liveBosses(), 0);
}

TEST_F(BossFightTest, LeavingTheStageMidFightGivesBackTheCameraInputAndMusic) {
    GlobalAudioManager* audio = GlobalAudioManager::Instance();
    boss->Activate({60, 0, 0});
    // Late enough for the fight music to have started, but before the cut-scene ends by itself.
    StepSeconds(0.8);
    ASSERT_EQ(audio->music->clip, boss->fightMusic);
    // The checks that follow take no step, so switching the object off must itself give the
    // camera, input and immortality back. The music is checked only after the stage has been left.
    boss->object().SetActive(false);  // cut short
    EXPECT_FALSE(boss->cutSceneRunning());
    EXPECT_TRUE(thirdPerson->enabled());
    EXPECT_FALSE(input->lockInput);
    EXPECT_FALSE(player->immortal);
    EnterMenu();
    StepSeconds(0.2);
    EXPECT_EQ(audio->music->clip, audio->originalMusic);
}

}  // namespace
