// The missions of both maps as the game ships them: what each map's pool holds, whether every
// line fits its time on foot along the streets, and every line played from start to paid
// result with the maps' own steps, enemies and vehicles.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/Sprite.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ExtraDataManager.h"
#include "game/population/AIContoller.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestUIControl.h"
#include "platform/character/CharacterController.h"
#include "LinePlayer.h"
#include "support/ContentConfig.h"
#include "support/TempDir.h"

namespace {

using questtest::LinePlayer;

// Seconds a player with the starting weapons needs per enemy, on top of the way there.
constexpr float kSecondsPerThug = 10;
constexpr float kSecondsPerBoss = 70;
// Share of a line's time the way and the fights may take: the rest is for a player who is
// not perfect.
constexpr float kTimeShare = 0.75f;

// Each map's run of each test gets its own engine and its own data directory, so money and
// completion counters start from a fresh profile. The directory is declared before the engine
// because members are built in declaration order and the engine's config uses it; on the way down
// the engine goes first.
struct MissionLinesTest : ::testing::TestWithParam<const char*> {
    oc::test::TempDir dir;
    oc::Engine engine{[this] {
        oc::EngineConfig c = oc::test::ContentConfig();
        c.dataDir = dir / "data";
        return c;
    }()};
    QuestManager* manager = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine.scenes().LoadScene(GetParam()));
        // Twenty frames of 1/30 s, about 0.67 s of game time, pass before the manager is looked
        // up.
        Steps(20);
        manager = QuestManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(LinePlayer::kFrame);
    }
    // Rebuilt from the manager's pool on every call and in the pool's order; references that name
    // nothing are left out, so callers may use each pointer unchecked.
    std::vector<QuestLine*> Lines() const {
        std::vector<QuestLine*> v;
        for (const auto& ref : manager->questLines)
            if (ref) v.push_back(ref.get());
        return v;
    }
};

// Every step of a line, sub-steps of compounds included.
void CollectSteps(QuestPointBase& step, std::vector<QuestPointBase*>& out) {
    // A compound goes in ahead of its sub-steps, so its own description is checked too: one with
    // two required steps and one extra adds four entries.
    out.push_back(&step);
    if (auto* c = dynamic_cast<CompoundPoint*>(&step)) {
        for (const auto& s : c->MustCompletePoint)
            if (s) CollectSteps(*s, out);
        // Extras are collected even when there are required steps, although a play-through takes
        // only one of the two lists.
        for (const auto& s : c->ExtraPoint)
            if (s) CollectSteps(*s, out);
    }
}

TEST_P(MissionLinesTest, ThePoolOffersEveryCategoryWithWorkingSteps) {
    const auto lines = Lines();
    EXPECT_GE(lines.size(), 6u);
    std::map<QuestType, int> perType;
    std::set<std::string> names;
    for (QuestLine* line : lines) {
        ++perType[line->type];
        // insert() reports false in second for a name already in the set, so a duplicate shows up
        // at the later of the two lines.
        EXPECT_TRUE(names.insert(line->object().name()).second) << "two lines named " << line->object().name();
        EXPECT_GE(line->stepCount(), 2) << line->object().name() << ": an approach and a timed part";
        EXPECT_GT(line->baseMoneyReward, 0) << line->object().name();
        std::vector<QuestPointBase*> steps;
        for (const auto& s : line->questLine) {
            ASSERT_NE(s.get(), nullptr) << line->object().name();
            CollectSteps(*s, steps);
        }
        for (QuestPointBase* step : steps) {
            const std::string where = line->object().name() + "/" + step->object().name();
            EXPECT_FALSE(step->questDescription.empty()) << where;
            if (auto* fight = dynamic_cast<FightQuestPoint*>(step)) {
                oc::Object* mob = manager->GetRandomMob(fight->type);
                ASSERT_NE(mob, nullptr) << where << ": no enemy template of its kind";
                // LinePlayer::Kill looks the health up in the same way, so a template without one
                // could not be shot down when its line is played.
                EXPECT_NE(mob->GetComponentInChildren<oc::HealthComponent>(true), nullptr) << where;
            }
            if (auto* c = dynamic_cast<CompoundPoint*>(step)) {
                // The route test takes the first extra whenever the required list is empty, so a
                // compound needs at least one entry in one of the lists.
                EXPECT_FALSE(c->MustCompletePoint.empty() && c->ExtraPoint.empty()) << where << ": no sub-steps";
                for (const auto* list : {&c->MustCompletePoint, &c->ExtraPoint})
                    for (const auto& s : *list) {
                        ASSERT_NE(s.get(), nullptr) << where << ": a sub-step reference that names nothing";
                        // A sub-step among the line's own steps would run twice.
                        EXPECT_NE(&s->transform().parent()->object(), &line->object()) << where;
                    }
            }
            if (auto* theft = dynamic_cast<VehicleThiefPoint*>(step)) {
                AIContoller* traffic = AIContoller::manager();
                // The car comes either from the step's own choice or from the traffic's prefabs;
                // one of the two is enough.
                EXPECT_TRUE(theft->preferedVehicle || (traffic && !traffic->vehiclesPrefabs.empty())) << where << ": nothing to steal";
            }
        }
    }
    for (QuestType t : {QuestType::Race, QuestType::Heist, QuestType::Fight, QuestType::Boss}) {
        EXPECT_GE(perType[t], 1) << GetParam() << " has no " << QuestTypeName(t) << " line";
        const auto& pictures = manager->questDisplayDict[std::string(QuestTypeName(t))];
        EXPECT_FALSE(pictures.empty()) << GetParam() << ": no offer picture for " << QuestTypeName(t);
        for (const oc::Sprite* p : pictures) EXPECT_FALSE(p->shapes.empty()) << p->name << " is an empty box";
    }
}

TEST_P(MissionLinesTest, EveryLineFitsItsTimeOnFootAlongTheStreets) {
    oc::Navigation& nav = oc::Navigation::Of(engine);
    // The temporary LinePlayer serves only to find the player; the controller belongs to the
    // player's object and outlives it.
    auto* controller = LinePlayer(engine).player()->GetComponent<oc::CharacterController>();
    ASSERT_NE(controller, nullptr);
    const float runSpeed = controller->runSpeed;
    ASSERT_GT(runSpeed, 0);

    for (QuestLine* line : Lines()) {
        const std::string name = line->object().name();
        // The timed part starts where the first step is.
        oc::Vec3 from = line->questLine.front()->transform().position();
        float metres = 0, fighting = 0;
        // Adds one leg to metres and moves the start on to its end. An ASSERT here leaves only
        // this lambda, so after a failed leg the remaining steps are still visited, measured from
        // the last place that was reached.
        auto walk = [&](const oc::Vec3& to, const std::string& where) {
            oc::NavMeshHit a, b;
            ASSERT_TRUE(nav.SamplePosition(from, a, 3)) << where << ": the start is off the walkable streets";
            ASSERT_TRUE(nav.SamplePosition(to, b, 3)) << where << ": off the walkable streets";
            oc::NavMeshPath path;
            ASSERT_TRUE(nav.CalculatePath(a.position, b.position, oc::Navigation::kAllAreas, path)) << where;
            // Having a path is not enough: one that stops short of the step would count too few
            // metres.
            ASSERT_EQ(path.status, oc::NavMeshPathStatus::PathComplete) << where << ": cannot be reached on foot";
            // Sums the straight pieces between corners: (0,0,0), (30,0,0), (30,0,40) gives 30 + 40
            // = 70 m. A path with fewer than two corners adds nothing.
            for (std::size_t i = 1; i < path.corners.size(); ++i) metres += glm::distance(path.corners[i - 1], path.corners[i]);
            from = to;
        };
        // A std::function because the visit calls itself for nested compounds. It makes the same
        // choice as LinePlayer::Play, the required steps in order or else the first extra, so the
        // estimate covers the steps that are really played; change both together.
        std::function<void(QuestPointBase&, const std::string&)> visit = [&](QuestPointBase& step, const std::string& where) {
            if (auto* c = dynamic_cast<CompoundPoint*>(&step)) {
                if (!c->MustCompletePoint.empty()) {
                    for (const auto& s : c->MustCompletePoint) visit(*s, where + "/" + s->object().name());
                } else {
                    visit(*c->ExtraPoint.front(), where + "/" + c->ExtraPoint.front()->object().name());
                }
                // The compound's own position is no leg of the way; only its sub-steps are walked
                // to.
                return;
            }
            if (dynamic_cast<ArrestQuestPoint*>(&step)) return;  // no way to go
            walk(step.transform().position(), where);
            // A fight that only spawns its enemies costs no fighting time. Otherwise three thugs
            // add 30 s and a single boss 70 s.
            if (auto* f = dynamic_cast<FightQuestPoint*>(&step); f && !f->justSpawn)
                fighting += static_cast<float>(f->spawnAmount) * (f->type == MobType::Boss ? kSecondsPerBoss : kSecondsPerThug);
        };
        // Starts at 1 because the first step is the untimed approach, and its position is already
        // the starting point.
        for (int i = 1; i < line->stepCount(); ++i) visit(*line->questLine[i], name + "/" + line->questLine[i]->object().name());
        // For example, 600 m at 6 m/s and three thugs need 100 + 30 = 130 s, which fits a line of
        // 200 s, whose share is 150 s, but not one of 170 s, whose share is 127.5 s.
        const float needed = metres / runSpeed + fighting;
        EXPECT_LE(needed, kTimeShare * static_cast<float>(line->time))
            << name << ": " << metres << " m on foot and " << fighting << " s of fighting in " << line->time << " s";
    }
}

// All lines are played one after another in the same session, so each starts with the money, the
// position and the counters the one before it left behind.
TEST_P(MissionLinesTest, EveryLinePlaysThroughToItsPaidResult) {
    LinePlayer player(engine);
    ExtraDataManager* profile = ExtraDataManager::Instance();
    QuestUIControl* hud = manager->UIControl.get();
    ASSERT_NE(hud, nullptr);
    std::map<std::string, int> counted;
    for (QuestLine* line : Lines()) {
        const std::string name = line->object().name();
        SCOPED_TRACE(name);
        // The draw may return another line of the same type, which is why the reward is copied
        // over to the line under test.
        QuestLine* offered = manager->GetFreeQuest(false, line->type);
        ASSERT_NE(offered, nullptr);
        // The offer is for the category; play this very line with the reward the offer wrote.
        line->moneyReward = offered->moneyReward;
        line->gemReward = line->baseGemReward;
        // Both amounts are read before the start, so the later comparison sees exactly what this
        // one line paid.
        const int reward = line->moneyReward, money = profile->Money();
        ASSERT_GT(reward, 0);
        manager->StartQuestLine(line);
        ASSERT_TRUE(line->isActivated);
        Steps(3);
        // PlayLine subscribes to Completed itself and is true only if the event came exactly once,
        // so a line that completes twice fails as well.
        EXPECT_TRUE(player.PlayLine(*line)) << name << " did not complete";
        EXPECT_FALSE(line->isActivated);
        ASSERT_TRUE(hud->resultUI->object().activeInHierarchy()) << name << ": no result screen";
        // Waits at most 240 frames, 8 s of game time, and stops as soon as the screen has closed.
        for (int i = 0; i < 30 * 8 && hud->resultUI->object().activeInHierarchy(); ++i) Steps(1);
        EXPECT_FALSE(hud->resultUI->object().activeInHierarchy()) << name << ": the result screen stays";
        EXPECT_EQ(profile->Money(), money + reward) << name;
        // A theft leaves the player at the wheel. The next line has to begin on foot, or its move
        // steps would shift the car and the interact key would not mean getting in.
        player.LeaveVehicle();
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0) << name << " leaves the stage paused";
        ++counted[std::string(QuestTypeName(line->type))];
    }
    oc::Prefs& prefs = engine.prefs();
    // The profile began empty and every line was played once, so the total must equal the size of
    // the pool.
    EXPECT_EQ(prefs.GetInt("QUEST_COMPLETED"), static_cast<int>(Lines().size()));
    // The keys are the texts QuestTypeName returned above. A type that was never played reads as 0
    // here.
    EXPECT_EQ(prefs.GetInt("RACE_COMPLETED"), counted["Race"]);
    EXPECT_EQ(prefs.GetInt("HEIST_COMPLETED"), counted["Heist"]);
    EXPECT_EQ(prefs.GetInt("FIGHT_COMPLETED"), counted["Fight"]);
    EXPECT_GE(counted["Fight"], 1) << "the daily fight quest can be done here";
}

TEST_P(MissionLinesTest, TheTwoOfferCardsAlwaysHoldTwoLinesOfTwoCategories) {
    // Sixty rounds, because a single pair of draws could differ by luck.
    for (int i = 0; i < 60; ++i) {
        QuestLine* free = manager->GetFreeQuest(true);
        // Copied before the premium draw, since a draw writes rewards into the line it picks and
        // must not touch the one already on offer.
        const int freeMoney = free->moneyReward, freeGems = free->gemReward;
        QuestLine* premium = manager->GetPremiumQuest(false);
        ASSERT_NE(free, premium);
        EXPECT_NE(free->type, premium->type);
        // The free card still pays what it shows.
        EXPECT_EQ(free->moneyReward, freeMoney);
        EXPECT_EQ(free->gemReward, freeGems);
    }
}

// The parameter is the scene name SetUp loads, so the four tests above run once for each map,
// eight runs in all.
INSTANTIATE_TEST_SUITE_P(Maps, MissionLinesTest, ::testing::Values("City", "Harbour"));

}  // namespace
