/*
 * Checks what happens to population characters when they are hit, killed, suspended or spawned,
 * and how random looks are drawn. SetUp prepares the stage, the tagged player and a LawEnforcer;
 * Enemy then builds a template and returns the character copied from it, and Hit sends a damage
 * record to its health. The effects are read where they land: the arrest gauge, the haptics, the
 * blood, the layers, the loot and the registry's human count. The last tests use plain objects and
 * switch them off and on to make RandomModel and RandomizeColor act again.
 */
#include <gtest/gtest.h>

#include "PopulationFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Material.h"
#include "game/core/CustomColorOptions.h"
#include "game/core/ExtraMaterialManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/ParticleElement.h"
#include "game/population/LawEnforcer.h"
#include "game/population/RandomModel.h"
#include "game/population/RandomizeColor.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/StateMachineController.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/Services.h"

namespace {

class EnemyTest : public PopulationTest {
protected:
    void SetUp() override {
        SetUpStage();
        player->object().SetTag("Player");
        law = engine_.world().CreateObject("Law")->AddComponent<LawEnforcer>();
        // An untouched gauge starts far below zero, so it is set to 0 here and points can be read
        // from it directly.
        law->SetArrestGauge(0);
        Population([] {});
    }
    // The sound and the drop table are set on the template before it is instantiated, so the
    // character has them from creation. The step then runs its first frame. The pointer returned
    // belongs to the copy, not to the template.
    ExtraEnemyControl* Enemy(float health = 100, std::vector<WeightedItem<ExtraCollectible::DropType>> drops = {}) {
        oc::Object* proto = PedestrianTemplate("Enemy", health);
        proto->AddComponent<oc::AudioSource>();
        auto* e = proto->GetComponent<ExtraEnemyControl>();
        e->deathSound = {engine_.assets().Find<oc::AudioClip>("Dead01")};
        e->dropTable.items = std::move(drops);
        oc::Object* o = engine_.world().Instantiate(*proto, {0, 0, -10}, oc::Quat(1, 0, 0, 0));
        Step();
        return o->GetComponent<ExtraEnemyControl>();
    }
    // The sender decides who is blamed, and null stands for harm without a source. The record goes
    // in through the health component, so the enemy's own reaction to damage runs as well.
    static void Hit(ExtraEnemyControl* e, int damage, oc::Object* sender) {
        oc::DamageRecord d;
        d.damageValue = damage;
        d.sender = sender;
        d.hitPosition = e->transform().position() + oc::Vec3(0, 1, 0);
        d.force = {0, 0, 5};
        e->aiControl->health->TakeDamage(d);
    }
    std::size_t LiveBlood() {
        std::size_t n = 0;
        for (auto* fx : engine_.world().FindObjectsOfType<ParticleElement>())
            n += fx->object().name() == "PfBloodFX";
        return n;
    }
    std::vector<ExtraCollectible*> Loot() { return engine_.world().FindObjectsOfType<ExtraCollectible>(); }
    LawEnforcer* law = nullptr;
};

TEST_F(EnemyTest, HarmByThePlayerAddsArrestPointsForTheHealthItTakes) {
    struct Case {
        float health;
        int damage;
        bool byPlayer;
        float points;
    };
    // Points are 20 * min(damage, health left) / 100: the blow of 80 on 30 health gives 20 * 30 /
    // 100 = 6, and 25 on full health gives 5.
    const Case cases[] = {
        {100, 100, true, 20},  // a kill from full health: exactly arrestAmount
        {30, 80, true, 6},     // only the 30 left count
        {100, 25, true, 5},
        {100, 50, false, 0},   // someone else
    };
    oc::Object* stranger = engine_.world().CreateObject("Stranger");
    auto* haptics = oc::Services::Instance().localHaptics();
    for (const auto& c : cases) {
        const std::size_t pulses = haptics->pulses().size();
        ExtraEnemyControl* e = Enemy();
        // Lowers the current health alone; the maximum stays 100, so the points are still a share
        // of 100 and not of the 30 left.
        e->aiControl->health->currentHealth = c.health;
        law->SetArrestGauge(0);
        Hit(e, c.damage, c.byPlayer ? &player->object() : stranger);
        EXPECT_FLOAT_EQ(law->ArrestGauge(), c.points) << c.health << " hit by " << c.damage;
        EXPECT_EQ(haptics->pulses().size(), pulses + (c.byPlayer ? 1 : 0)) << "a medium impact for the player's blows";
    }
    ExtraEnemyControl* e = Enemy();
    law->SetArrestGauge(0);
    Hit(e, 10, nullptr);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), 0) << "no sender, no points";
}

TEST_F(EnemyTest, DeathDropsLootLeavesACorpseForFiveSecondsAndUncounts) {
    ExtraEnemyControl* e = Enemy(100, {{ExtraCollectible::DropType::Ammo, 1}});
    // Three children test the walk that moves a corpse to its layer: the limb must follow, the
    // mark must stay on MiniMap, and the dot on layer 0 shows that the walk does not go below the
    // mark.
    oc::Object* mark = engine_.world().CreateObject("MapMark", &e->transform());
    mark->SetLayer(engine_.layers().NameToLayer("MiniMap"));
    oc::Object* underMark = engine_.world().CreateObject("Dot", &mark->transform());
    oc::Object* limb = engine_.world().CreateObject("Arm", &e->transform());
    EXPECT_EQ(registry->currentHumans(), 1);
    const std::size_t deaths = oc::AudioSystem::Of(engine_).playCount("Dead01");
    const oc::Vec3 at = e->transform().position();
    // A Ref turns false once its object is destroyed, so it can still be tested after the corpse
    // is gone, when a raw pointer would dangle.
    oc::Ref<oc::Object> body(&e->object());

    Hit(e, 150, &player->object());
    EXPECT_EQ(LiveBlood(), 1u);
    EXPECT_EQ(oc::AudioSystem::Of(engine_).playCount("Dead01"), deaths + 1);
    const int corpse = engine_.layers().NameToLayer("Corpse");
    EXPECT_EQ(e->object().layer(), corpse);
    EXPECT_EQ(limb->layer(), corpse);
    EXPECT_EQ(mark->layer(), engine_.layers().NameToLayer("MiniMap")) << "minimap marks keep their layer";
    EXPECT_EQ(underMark->layer(), 0) << "and their children are left alone";

    // Damage to the dead does nothing, not even blood.
    const float gauge = law->ArrestGauge();
    Hit(e, 10, &player->object());
    EXPECT_EQ(LiveBlood(), 1u);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), gauge);

    Seconds(1);
    const auto loot = Loot();
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0]->type, ExtraCollectible::DropType::Ammo);
    const float d = Flat(loot[0]->transform().position(), at);
    EXPECT_GE(d, 2.0f - 1e-3f);
    EXPECT_LE(d, 3.5f + 1e-3f);
    EXPECT_NEAR(loot[0]->transform().position().y, at.y, 1e-3f);

    // With the second already passed this is 4.5 s after death, and the next wait makes it 5.5 s,
    // so the five-second limit lies between the two checks.
    Seconds(3.5);
    EXPECT_TRUE(body) << "the corpse stays five seconds";
    Seconds(1);
    EXPECT_FALSE(body);
    EXPECT_EQ(registry->currentHumans(), 0);
}

TEST_F(EnemyTest, ACopyOfADrawnLootListIsNotSummedAgain) {
    ExtraEnemyControl* e = Enemy(100, {{ExtraCollectible::DropType::Ammo, 0.25f}, {ExtraCollectible::DropType::Common, 0.25f}});
    // The first draw turns the weights into running sums and adds a third entry, and the copy
    // takes over that state. The second sum must stay 0.25 + 0.25 = 0.5; summing again would give
    // 0.25 + 0.5 = 0.75.
    e->dropTable.GetRandom();
    auto* copy = engine_.world().Instantiate(e->object())->GetComponent<ExtraEnemyControl>();
    copy->dropTable.GetRandom();
    ASSERT_EQ(copy->dropTable.items.size(), 3u);
    EXPECT_FLOAT_EQ(copy->dropTable.items[1].weight, 0.5f);
}

TEST_F(EnemyTest, AKindWithoutCollectiblesDropsNothing) {
    ExtraResourceManager::Instance()->collectibleDict[ExtraCollectible::DropType::Weapon].clear();
    // Weight 1 makes Weapon the certain draw, so the emptied list is really reached.
    ExtraEnemyControl* e = Enemy(100, {{ExtraCollectible::DropType::Weapon, 1}});
    Hit(e, 100, nullptr);
    Seconds(1);
    EXPECT_TRUE(Loot().empty());
}

TEST_F(EnemyTest, SuspendAndResumeSwitchTheBodyOffAndOnAndSkipWhatIsMissing) {
    ExtraEnemyControl* e = Enemy();
    auto* fsm = e->object().AddComponent<oc::StateMachineController>();
    e->fsmController = fsm;
    auto* body = e->object().GetComponent<oc::Rigidbody>();
    e->Suspend();
    EXPECT_FALSE(e->aiControl->enabled());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(fsm->enabled());
    EXPECT_FALSE(e->spawnClear->enabled());
    EXPECT_EQ(registry->currentHumans(), 1) << "still counted";
    e->Resume();
    EXPECT_TRUE(e->aiControl->enabled());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(fsm->enabled());
    EXPECT_TRUE(e->spawnClear->enabled());

    // Both parts are optional: with them gone the two calls must still do the rest, which the
    // controller's enabled state shows.
    e->fsmController = nullptr;
    e->spawnClear = nullptr;
    e->Suspend();
    e->Resume();
    EXPECT_TRUE(e->aiControl->enabled());
}

TEST_F(EnemyTest, AnImmortalCharacterShowsTheBlowButDoesNotDie) {
    ExtraEnemyControl* e = Enemy();
    e->aiControl->health->isImmortal = true;
    Hit(e, 500, &player->object());
    EXPECT_EQ(LiveBlood(), 1u);
    Seconds(6);
    EXPECT_FALSE(e->IsDead());
    EXPECT_NE(e->object().layer(), engine_.layers().NameToLayer("Corpse"));
}

TEST_F(EnemyTest, TheLockOnPointIsTheFirstChildTaggedForIt) {
    ExtraEnemyControl* e = Enemy();
    EXPECT_EQ(e->LockOnPoint(), &e->transform());
    // Known from creation on: a character spawned inside the player's target detector is
    // listed by the point it has before its first frame.
    oc::Object* proto = PedestrianTemplate("Chested", 100);
    oc::Object* chest = engine_.world().CreatePrototype("Chest", &proto->transform());
    chest->SetTag("LockOnPoint");
    // No step follows, so the point has to be found during creation. The parent check below makes
    // sure it is the copy's own chest and not the template's.
    oc::Object* o = engine_.world().Instantiate(*proto, {0, 0, -10}, oc::Quat(1, 0, 0, 0));
    auto* chested = o->GetComponent<ExtraEnemyControl>();
    EXPECT_EQ(chested->LockOnPoint()->object().name(), "Chest") << "before its first frame";
    EXPECT_EQ(chested->LockOnPoint()->parent(), &o->transform());
}

TEST_F(EnemyTest, ASingleModelWithIndependentOddsShowsAboutHalfTheTime) {
    oc::Object* o = engine_.world().CreateObject("Look");
    // Kept inactive until the child and the flag are in place, since activation is when the
    // component collects its models and draws.
    o->SetActive(false);
    oc::Object* model = engine_.world().CreateObject("Model", &o->transform());
    auto* r = o->AddComponent<RandomModel>();
    r->simultaneousActive = true;
    o->SetActive(true);
    ASSERT_EQ(r->models.size(), 1u);
    int shown = 0;
    for (int i = 0; i < 2000; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        shown += model->activeSelf();
    }
    // The spread of 2000 fair draws is sqrt(0.25 / 2000), about 0.011, so the tolerance of 0.05 is
    // over four times that and chance failures are very rare.
    EXPECT_NEAR(shown / 2000.0, 0.5, 0.05);

    r->simultaneousActive = false;
    oc::Object* other = engine_.world().CreateObject("Other", &o->transform());
    // The list was filled at the first activation, so the second model is added by hand.
    r->models.emplace_back(other);
    for (int i = 0; i < 20; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(model->activeSelf() + other->activeSelf(), 1) << "exactly one";
    }
}

TEST_F(EnemyTest, AColourChosenOnceIsKeptWhenReused) {
    auto palette = std::make_unique<CustomColorOptions>();
    palette->name = "TestPalette";
    for (int i = 0; i < 8; ++i) palette->colors.push_back({i / 8.0f, 0, 0, 1});
    auto* options = static_cast<CustomColorOptions*>(engine_.assets().AddAsset(std::move(palette)));
    oc::Material* base = engine_.assets().Find<oc::Material>("SkyDay");
    for (bool recolor : {false, true}) {
        oc::Object* o = engine_.world().CreateObject("Dressed");
        o->SetActive(false);
        auto* renderer = o->AddComponent<oc::Renderer>();
        renderer->sharedMaterials = {base};
        auto* c = o->AddComponent<RandomizeColor>();
        c->recolorWhenEnabled = recolor;
        c->options = options;
        c->targetMaterials = {TargetMaterial{renderer, 0}};
        o->SetActive(true);
        oc::Material* first = renderer->sharedMaterials[0];
        EXPECT_NE(first, base);
        bool changed = false;
        for (int i = 0; i < 20; ++i) {
            o->SetActive(false);
            o->SetActive(true);
            changed |= renderer->sharedMaterials[0] != first;
            oc::Material* now = renderer->sharedMaterials[0];
            // GetColorMat hands back the same material for the same base and colour, so equal
            // pointers show that the current one was made from the base and not from the previous
            // result.
            EXPECT_EQ(ExtraMaterialManager::Instance()->GetColorMat(base, now->GetColor("_BaseColor")), now)
                << "made from the base, not stacked";
        }
        // With eight colours, 20 redraws that all hit the first one are practically ruled out, so
        // the recolouring object must have changed and the other must not.
        EXPECT_EQ(changed, recolor);
    }
}

}  // namespace
