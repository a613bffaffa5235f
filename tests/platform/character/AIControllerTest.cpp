/*
 * Drives AI characters through small hand-built behaviours and checks where they walk, whom they
 * hurt and which state they end in. A test places its obstacles, builds a navigation mesh if it
 * needs one, creates the characters, and attaches a state machine whose states name an action and
 * the conditions that lead to other states. Stepping the engine then runs the whole chain.
 * Positions are compared on the ground plane only, and time limits are counted in steps of 0.02 s,
 * so 50 make a second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CharacterFixture.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "platform/character/MeleeAttack.h"
#include "platform/character/StateMachineController.h"
#include "platform/character/Waypoint.h"
#include "platform/character/WaypointArea.h"

namespace oc::test {
namespace {

using Transition = AIBehaviour::Transition;
using State = AIBehaviour::State;

// Every test starts on the ground slab. The helpers only shorten set-up, and what they create
// belongs to the engine.
struct AITest : CharacterFixture {
    void SetUp() override { Ground(); }
    // Call it after the obstacles are placed, as the mesh is built from what is in the world at
    // that moment. The layer masks have one bit per layer: the fixture puts "Ground" on 8 and
    // "Building" on 13, giving 256 and 8192.
    void BuildNavMesh() {
        auto* s = engine.world().CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->collectLayers = 1u << engine.layers().NameToLayer("Ground");
        s->obstacleLayers = 1u << engine.layers().NameToLayer("Building");
        s->tileSize = 64;
        ASSERT_TRUE(s->BuildNavMesh());
    }
    // Ownership moves to the asset store, so the returned pointer is borrowed. The downcast is
    // valid because the object added is the AIBehaviour made here.
    AIBehaviour* Behaviour(std::string name, std::string start, std::vector<State> states) {
        auto b = std::make_unique<AIBehaviour>();
        b->name = std::move(name);
        b->startState = std::move(start);
        b->states = std::move(states);
        return static_cast<AIBehaviour*>(engine.assets().AddAsset(std::move(b)));
    }
    StateMachineController* Brain(AIController* ai, AIBehaviour* b) {
        auto* fsm = ai->object().AddComponent<StateMachineController>();
        fsm->SetBehaviour(b);
        return fsm;
    }
    // The vectors are taken by value, so clearing their heights does not touch the caller's. From
    // (3, 0.02, 4) to the origin the result is 5.
    static float Flat(Vec3 a, Vec3 b) {
        a.y = b.y = 0;
        return glm::length(a - b);
    }
};

TEST_F(AITest, ChaserReachesItsTargetAroundAWallOnTheNavigationMesh) {
    // The wall spans x from -8 to 8, and the two characters stand 8 m either side of it at x = 0,
    // so the direct line is blocked.
    Box("Wall", {0, 2, 0}, {16, 4, 1}, "Building");  // straight across the way
    BuildNavMesh();
    CharacterController* player = Player({0, 0.02f, 8});
    AIController* ai = AI("Chaser", {0, 0.02f, -8});
    auto* chase = Behaviour("Chaser", "Hunt", {State{"Hunt", "Chase", true, 20, {Transition{"TargetInRange", 1.5f, "Stand"}}},
                                               State{"Stand", "Idle", false, 20, {}}});
    Brain(ai, chase);
    ai->SetTarget(&player->object());
    float widest = 0;
    // Stepping one frame at a time lets the largest sideways distance be sampled along the whole
    // way. The loop ends within 1.6 m of the target or after 1500 steps, which is 30 s.
    for (int i = 0; i < 30 * 50 && Flat(ai->transform().position(), player->transform().position()) > 1.6f; ++i) {
        Steps(1);
        widest = std::max(widest, std::abs(ai->transform().position().x));
    }
    EXPECT_LE(Flat(ai->transform().position(), player->transform().position()), 1.6f);
    EXPECT_GT(widest, 7.5f);  // it went round an end of the wall, not through it
    // The loop stops at 1.6 m but the transition fires at 1.5 m, so the chaser needs a little more
    // time to close in and change state.
    Seconds(0.5);
    EXPECT_EQ(ai->GetComponent<StateMachineController>()->currentState(), "Stand");
}

TEST_F(AITest, NoPathLeavesTheCharacterStanding) {
    BuildNavMesh();
    AIController* ai = AI("Walker", {0, 0.02f, 0});
    // The ground slab reaches only 100 m from the origin on each axis, so this point is off the
    // mesh. The request is refused and leaves no movement behind; the next one, on the mesh, works
    // normally.
    EXPECT_FALSE(ai->SetDestination({500, 0, 500}));
    EXPECT_FALSE(ai->isMoving());
    EXPECT_TRUE(ai->SetDestination({5, 0, 5}));
    Seconds(6);
    EXPECT_LT(Flat(ai->transform().position(), {5, 0, 5}), 0.5f);
    EXPECT_TRUE(ai->hasArrived());
}

TEST_F(AITest, WandererWalksFromWaypointToWaypointWithoutTurningBack) {
    auto* area = engine.world().CreateObject("Area")->AddComponent<WaypointArea>();
    Waypoint* a = area->AddWaypoint({0, 0, 0});
    Waypoint* b = area->AddWaypoint({6, 0, 0});
    Waypoint* c = area->AddWaypoint({6, 0, 6});
    // The three links close a ring, so each waypoint has two neighbours and the walker can always
    // go on without returning to the one it came from.
    WaypointArea::Link(*a, *b);
    WaypointArea::Link(*b, *c);
    WaypointArea::Link(*c, *a);
    ASSERT_EQ(area->waypoints().size(), 3u);
    AIController* ai = AI("Walker", {0, 0.02f, 0});
    ai->SetWaypointArea(area);
    Brain(ai, Behaviour("Walk", "Wander", {State{"Wander", "Wander", false, 20, {}}}));
    std::vector<Waypoint*> visited;
    for (int i = 0; i < 40 * 50; ++i) {
        Steps(1);
        Waypoint* w = ai->currentWaypoint.get();
        // Records a waypoint only when it changes, so the list holds the order of visits and not
        // one entry per step.
        if (w && (visited.empty() || visited.back() != w)) visited.push_back(w);
    }
    ASSERT_GE(visited.size(), 5u);
    // Turning back would show as a, b, a, where an entry equals the one two before it. Going round
    // the ring gives a, b, c, a, b, where that never happens.
    for (std::size_t i = 2; i < visited.size(); ++i) EXPECT_NE(visited[i], visited[i - 2]);  // a loop of three

    // Parked far away and sent on, it goes from the waypoint nearest to where it now is.
    Waypoint* d = area->AddWaypoint({100, 0, 100});
    Waypoint* e = area->AddWaypoint({106, 0, 100});
    // The new pair is linked only to each other. The nearest waypoint to the new position is d, so
    // e is the only place to go next.
    WaypointArea::Link(*d, *e);
    ai->transform().SetPosition({100, 0.02f, 100});
    physics.SyncTransforms();
    ai->MoveToNextWaypoint();
    EXPECT_EQ(ai->currentWaypoint.get(), e);
}

TEST_F(AITest, DamageMakesAPedestrianFleeUntilSafe) {
    CharacterController* player = Player({0, 0.02f, 0});
    AIController* ai = AI("Pedestrian", {0, 0.02f, 3});
    auto* b = Behaviour("Pedestrian", "Calm",
                        {State{"Calm", "Idle", false, 20, {Transition{"Damaged", 0, "Run"}}},
                         State{"Run", "Flee", true, 20, {Transition{"SafeFromDanger", 15, "Calm"}}}});
    auto* fsm = Brain(ai, b);
    std::vector<std::string> states;
    // Subscribed before the first step so that entering the start state is recorded too; that is
    // the first "Calm" in the expected list.
    fsm->onStateChanged.Subscribe([&](const std::string& s) { states.push_back(s); });
    Steps(2);
    DamageRecord d;
    d.damageValue = 5;
    // The sender is what the pedestrian runs from: it becomes the character's danger, and the
    // distance to it decides when the character is safe.
    d.sender = &player->object();
    ai->health->TakeDamage(d);
    Seconds(1);
    EXPECT_EQ(fsm->currentState(), "Run");
    EXPECT_EQ(ai->danger.get(), &player->object());
    // It starts 3 m from the player and must get beyond 15 m. After one second it is still
    // running; the further six give it time to cover the remaining distance and calm down.
    Seconds(6);
    EXPECT_GT(Flat(ai->transform().position(), player->transform().position()), 15);
    EXPECT_EQ(states, (std::vector<std::string>{"Calm", "Run", "Calm"}));
}

TEST_F(AITest, ThugSpotsThePlayerChasesAndHitsWithMeleeAndBehaviourCanChange) {
    CharacterController* player = Player({0, 0.02f, 0});
    AIController* ai = AI("Thug", {0, 0.02f, 10});
    auto* melee = ai->object().AddComponent<MeleeAttack>();
    melee->damage = 10;
    melee->interval = 0.5f;
    // No target is set by hand here: the sight condition finds the player, 10 m away and within
    // its 12 m. Hitting starts at 1.3 m but chasing resumes only at 2.5 m, so a player at 2 m does
    // not make the thug flip between the two states.
    auto* fight = Behaviour("Thug", "Look",
                            {State{"Look", "Idle", false, 20, {Transition{"TargetInSight", 12, "Chase"}}},
                             State{"Chase", "Chase", true, 20, {Transition{"TargetInRange", 1.3f, "Hit"}}},
                             State{"Hit", "MeleeAttack", false, 20,
                                   {Transition{"TargetDead", 0, "Look"}, Transition{"TargetOutOfRange", 2.5f, "Chase"}}}});
    auto* fsm = Brain(ai, fight);
    Seconds(5);
    EXPECT_EQ(fsm->currentState(), "Hit");
    EXPECT_LT(player->currentHealth(), 100);
    // At 10 damage every half second, ten seconds leave room for about 20 blows, or 200 damage.
    // Once the player is dead the thug returns to "Look" and stays there.
    Seconds(10);
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(fsm->currentState(), "Look");

    // The game swaps the behaviour and restarts: the new start state runs, the target is kept
    // until dropped.
    auto* calm = Behaviour("Calm", "Stand", {State{"Stand", "Idle", false, 20, {}}});
    fsm->SetBehaviour(calm);
    // No step follows before the check, so Restart() itself must enter the new start state.
    fsm->Restart();
    EXPECT_EQ(fsm->currentState(), "Stand");
    ai->DropTarget();
    EXPECT_EQ(ai->currentTarget.get(), nullptr);
}

TEST_F(AITest, GunmanShootsItsTargetAndRefillsItsGun) {
    CharacterController* player = Player({0, 0.02f, 0});
    // Enough health to survive both clips, so the damage can be read from what is left.
    player->health->maxHealth = player->health->currentHealth = 1000;
    AIController* ai = AI("Gunman", {0, 0.02f, 8});
    Object* gunObj = engine.world().CreateObject("Gun", &ai->transform());
    gunObj->transform().SetLocalPosition({0, 1.4f, 0.5f});
    auto* gun = gunObj->AddComponent<ShooterWeapon>();
    gun->clipSize = gun->loadedAmmo = 3;
    // Equal limits make each hit worth exactly 10, so a clip of three takes 1000 down to 970. That
    // the value still holds at 0.6 s shows the gun has stopped with an empty clip.
    gun->minDamage = gun->maxDamage = 10;
    gun->fireRate = 10;
    auto* fsm = Brain(ai, Behaviour("Gunman", "Shoot", {State{"Shoot", "GunAttack", false, 20, {}}}));
    fsm->gunReloadTime = 1;
    ai->SetTarget(&player->object());
    Seconds(0.6);
    EXPECT_FLOAT_EQ(player->currentHealth(), 970);  // a clip of three
    // Together with the first 0.6 s this passes the one-second reload, so the second clip has
    // begun.
    Seconds(1.2);
    EXPECT_LT(player->currentHealth(), 970);  // refilled and firing again
}

TEST_F(AITest, DisabledDeadOrKnockedDownCharactersStandStill) {
    AIController* ai = AI("Walker", {0, 0.02f, 0});
    int deaths = 0;
    Object* dead = nullptr;
    ai->onDead.Subscribe([&](Object* o) { ++deaths; dead = o; });
    ai->SetDestination({0, 0, 10});
    // Going down drops the destination given just before. It is given again after the reset, so
    // that the character is really walking when it gets disabled.
    ai->EnableRagdoll();
    EXPECT_FALSE(ai->isMoving());
    ai->ResetRagdoll();
    ai->SetDestination({0, 0, 10});
    Seconds(1);
    ai->SetEnabled(false);
    const Vec3 at = ai->transform().position();
    Seconds(1);
    EXPECT_LT(Flat(ai->transform().position(), at), 0.05f);
    ai->SetEnabled(true);
    DamageRecord d;
    d.damageValue = 500;
    ai->health->TakeDamage(d);
    // No step lies between the blow and this check, so the death event must be raised inside
    // TakeDamage, and once only.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(dead, &ai->object());
    const Vec3 deadAt = ai->transform().position();
    ai->SetDestination({0, 0, 10});
    Seconds(1);
    EXPECT_LT(Flat(ai->transform().position(), deadAt), 0.05f);
}

}  // namespace
}  // namespace oc::test
