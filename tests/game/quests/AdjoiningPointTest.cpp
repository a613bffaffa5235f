/*
 * Tests the paid gates between two maps: paying in instalments, opening, travelling, and what is
 * carried over to the arrival. The fixture registers two small maps, and loading one builds its
 * stage, markers, gate and player and points the fixture's members at them. Part payments, the
 * marker to arrive at and the arrest gauge pass from map to map through the profile, so the tests
 * set or read them there between loads. Frames run only through Step, directly or by way of Enter
 * and Seconds.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Label.h"
#include "game/core/ProfileFixture.h"
#include "game/population/LawEnforcer.h"
#include "game/quests/AdjoiningArrival.h"
#include "game/quests/AdjoiningPoint.h"
#include "game/quests/AdjoiningPointDestination.h"

namespace {

// Two small maps, "Docks" and "Hills", each with a stage, the arrival, a law enforcer, the
// stand-in player (a kinematic body that can stand in a trigger), a spawn point, two arrival
// markers and a gate at the origin leading to the other map's marker 2.
class AdjoiningTest : public ProfileTest {
protected:
    // All different, so the player's position after a load tells which rule placed him. kAway lies
    // outside the gate's trigger, so a player left there pays nothing.
    static constexpr oc::Vec3 kSpawn{50, 0, 0}, kMarker1{10, 0, 5}, kMarker2{-10, 0, 5}, kAway{30, 0, 30};

    // The builders run when a map is loaded, not here, so a price set before Enter still reaches
    // the gate.
    AdjoiningTest() {
        for (const char* map : {"Docks", "Hills"})
            engine_.scenes().Register(map, -1, [this, map](oc::World& w) { BuildMap(w, map); });
    }

    // Each load overwrites stageManager, law, gate and player. A pointer copied from them before a
    // load belongs to the map that was left.
    void BuildMap(oc::World& w, const std::string& map) {
        oc::Object* s = w.CreateObject("Stage");
        stageManager = s->AddComponent<ExtraStageManager>();
        s->AddComponent<AdjoiningArrival>();
        law = s->AddComponent<LawEnforcer>();
        oc::Object* spawn = w.CreateObject("Spawn");
        spawn->transform().SetPosition(kSpawn);
        stageManager->spawnPoint = spawn;
        for (auto [id, at] : {std::pair{1, kMarker1}, std::pair{2, kMarker2}}) {
            oc::Object* m = w.CreateObject("Marker" + std::to_string(id));
            m->transform().SetPosition(at);
            m->AddComponent<AdjoiningPointDestination>()->ID = id;
        }
        oc::Object* g = w.CreateObject("Gate");
        auto* box = g->AddComponent<oc::BoxCollider>();
        // Centred on the origin, the trigger reaches 1.5 to each side.
        box->size = {3, 3, 3};
        box->isTrigger = true;
        gate = g->AddComponent<AdjoiningPoint>();
        gate->mapName = map == "Docks" ? "Hills" : "Docks";
        gate->destinationID = 2;
        gate->unlockAmount = price;
        gate->currencyAmountDisplay = w.CreateObject("Amount")->AddComponent<oc::Label>();

        oc::Object* p = w.CreateObject("Player");
        p->transform().SetPosition(kAway);
        p->AddComponent<oc::SphereCollider>()->radius = 0.4f;
        auto* body = p->AddComponent<oc::Rigidbody>();
        body->isKinematic() = true;
        body->useGravity() = false;
        player = p->AddComponent<FakeStagePlayer>();
        stageManager->player = player;
    }

    // Loads the map and runs three frames, so that the new objects have started and the arrival
    // has been dealt with.
    void Enter(const char* map) {
        engine_.scenes().LoadScene(map);
        Step(3);
    }
    // At 60 steps a second; the added half rounds to the nearest step, so 0.6 s are 36 steps.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    std::string Shown() { return gate->currencyAmountDisplay->text(); }

    // Read when a map is built: set it before Enter, as it does not change a gate that already
    // stands.
    int price = 200;
    AdjoiningPoint* gate = nullptr;
    LawEnforcer* law = nullptr;
};

TEST_F(AdjoiningTest, EachTriggerPaysATwentiethAndTheGateOpensHalfASecondAfterTheLast) {
    struct Case {
        int price, gems, triggers;
        std::vector<int> paidAfter;  // currentAmount after each trigger
        int gemsLeft;
        bool opens;
    };
    // An instalment is the price divided by 20 in whole gems, at least 1, and no more than what is
    // still owed or held. For 215 it is 10: 21 triggers pay 210 and the 22nd pays the last 5.
    const Case cases[] = {
        {200, 1000, 20, {10, 20, 30}, 800, true},
        {200, 25, 4, {10, 20, 25, 25}, 0, false},  // the last five, then nothing to give
        {210, 1000, 21, {10, 20, 30}, 790, true},
        {215, 1000, 22, {10, 20, 30}, 785, true},  // the last instalment is the remaining 5
        {10, 3, 3, {1, 2, 3}, 0, false},           // below twenty: one gem at a time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " with " << c.gems << " gems");
        price = c.price;
        Enter("Docks");
        Profile().SetGem(c.gems);
        ASSERT_FALSE(gate->Unlocked());
        EXPECT_EQ(Shown(), std::to_string(c.price));
        for (int i = 0; i < c.triggers; ++i) {
            gate->Active();
            // Just the first few amounts are listed; for the later triggers the check below holds
            // the sum at or under the price.
            if (i < static_cast<int>(c.paidAfter.size())) {
                EXPECT_EQ(gate->currentAmount, c.paidAfter[i]) << "trigger " << i;
            }
            EXPECT_LE(gate->currentAmount, c.price);
        }
        EXPECT_EQ(Profile().Gem(), c.gemsLeft);
        EXPECT_EQ(Profile().GetAdjoinPointCurrency({"Docks", "Hills"}), gate->currentAmount) << "remembered per payment";
        EXPECT_FALSE(gate->Unlocked()) << "the panels swap after the roll";
        // Longer than the half second between the last payment and the opening; it also lets the
        // shown number finish its roll.
        Seconds(0.6);
        EXPECT_EQ(gate->Unlocked(), c.opens);
        EXPECT_EQ(gate->lastDisplayAmount, c.price - gate->currentAmount) << "the shown number rolled down";
        EXPECT_EQ(Shown(), std::to_string(c.price - gate->currentAmount));
        // The payment is cleared and saved, because the next case enters the same gate and must
        // find it unpaid.
        Profile().adjoinPointCurrency.clear();
        ASSERT_TRUE(Profile().SaveGame());
    }
}

TEST_F(AdjoiningTest, APartPaymentIsKeptAcrossVisitsAndOnlyForItsDirection) {
    Enter("Docks");
    Profile().SetGem(25);
    for (int i = 0; i < 3; ++i) gate->Active();
    EXPECT_EQ(gate->currentAmount, 25);
    // A tenth of a second, in the middle of the roll from 200 to 175, so the number must lie
    // strictly between them.
    Step(6);
    const int rolling = std::stoi(Shown());
    EXPECT_GT(rolling, 175) << "the number rolls down";
    EXPECT_LT(rolling, 200);
    Seconds(0.6);
    EXPECT_EQ(Shown(), "175");
    // Saved here because the test leaves by loading the other map itself and not through the gate.
    ASSERT_TRUE(Profile().SaveGame());

    Enter("Hills");
    EXPECT_EQ(gate->currentAmount, 0) << "the way back is paid separately";
    EXPECT_EQ(Shown(), "200");
    Enter("Docks");
    EXPECT_EQ(gate->currentAmount, 25);
    EXPECT_EQ(Shown(), "175");
    EXPECT_FALSE(gate->Unlocked());
}

TEST_F(AdjoiningTest, StandingInAGateWithEnoughGemsOpensItThenTravelsToTheMarkedArrival) {
    Enter("Docks");
    Profile().SetGem(1000);
    player->transform().SetPosition({0, 0, 0});
    // Twenty instalments at about a tenth of a second each, then the swap.
    for (int i = 0; i < 5 * 60 && !gate->Unlocked(); ++i) Step();
    EXPECT_EQ(Profile().Gem(), 800);
    ASSERT_TRUE(gate->Unlocked());
    // Opening is not travelling: the player is still in the old map and has to stay in the gate a
    // little longer.
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Docks");
    Seconds(1.2);  // the one-shot ring
    Step(3);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "Hills");
    EXPECT_EQ(player->transform().position(), kMarker2);
    EXPECT_EQ(Profile().adjoinDestinationID, -1) << "the hand-over is used once";
    EXPECT_EQ(Profile().GetAdjoinPointCurrency({"Docks", "Hills"}), 200) << "saved before leaving";

    // A paid gate starts open on the next visit.
    Enter("Docks");
    EXPECT_TRUE(gate->Unlocked());
    EXPECT_EQ(Shown(), "0");
}

TEST_F(AdjoiningTest, AnArrivalGoesToTheMatchingMarkerOrElseToTheSpawnPoint) {
    // No marker has ID 7, so that case falls back to the spawn point.
    const std::pair<int, oc::Vec3> cases[] = {{1, kMarker1}, {2, kMarker2}, {7, kSpawn}};
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id);
        // Set before the load, since the arrival reads it while the new map starts and then puts
        // it back to -1, which means no destination.
        Profile().adjoinDestinationID = id;
        Enter("Hills");
        EXPECT_EQ(player->transform().position(), expected);
        EXPECT_EQ(Profile().adjoinDestinationID, -1);
    }
    Enter("Hills");
    EXPECT_EQ(player->transform().position(), kAway) << "no hand-over: the stage leaves the player be";
}

TEST_F(AdjoiningTest, OnlyAnArrestGaugeAbove300GoesOnInTheNextMap) {
    Enter("Hills");
    // The gauge a newly entered map starts with, measured and not assumed; it is what an arrival
    // without a carried gauge should show.
    const float fresh = law->ArrestGauge();
    // Pays the gate in the profile, so that it stands open and one call of Active travels at once.
    Profile().SetAdjoinPointCurrency({"Docks", "Hills"}, 200);
    ASSERT_TRUE(Profile().SaveGame());
    const std::pair<float, float> cases[] = {{350, 350}, {250, fresh}, {300, fresh}};
    for (const auto& [gauge, arrived] : cases) {
        SCOPED_TRACE(gauge);
        Enter("Docks");
        ASSERT_TRUE(gate->Unlocked());
        law->SetArrestGauge(gauge);
        gate->Active();
        // The limit itself does not count: 300 is dropped like 250, and -1 in the profile means
        // that nothing is carried.
        EXPECT_FLOAT_EQ(Profile().arrestGauge, gauge > 300 ? gauge : -1);
        Step(3);
        ASSERT_EQ(engine_.scenes().activeSceneName(), "Hills");
        // The gauge drains by itself a little in the frames since the arrival.
        EXPECT_NEAR(law->ArrestGauge(), arrived, 0.5f);
        EXPECT_FLOAT_EQ(Profile().arrestGauge, -1);
    }
}

TEST_F(AdjoiningTest, AGateToAMapThatDoesNotExistStaysPut) {
    Enter("Docks");
    gate->mapName = "Atlantis";
    gate->isContinuous = false;
    gate->Active();
    Step(3);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Docks");
    // No destination may be left behind, or the next map entered would move the player to a
    // marker.
    EXPECT_EQ(Profile().adjoinDestinationID, -1);
}

// Payments are kept per direction; a save written when one entry served both directions is
// read as the direction it names.
TEST_F(AdjoiningTest, TheProfileKeepsOrderedPairsAndReadsOlderSavesAsTheyAre) {
    // The file is written before the profile is read, so the entry comes in through loading.
    WriteSave(R"({"health": 100.0, "adjoinPointCurrency": [{"point1": "Harbour", "point2": "City", "value": 40}]})");
    ExtraDataManager& p = Profile();
    EXPECT_EQ(p.GetAdjoinPointCurrency({"Harbour", "City"}), 40);
    EXPECT_EQ(p.GetAdjoinPointCurrency({"City", "Harbour"}), 0);
    // Writing one direction must leave the 40 of the other untouched.
    p.SetAdjoinPointCurrency({"City", "Harbour"}, 15);
    EXPECT_EQ(p.GetAdjoinPointCurrency({"Harbour", "City"}), 40);

    ASSERT_TRUE(p.SaveGame());
    // Emptied before loading, so both entries found afterwards must have come from the file.
    p.adjoinPointCurrency.clear();
    p.LoadGame(false);
    EXPECT_EQ(p.adjoinPointCurrency.size(), 2u);
    EXPECT_EQ(p.GetAdjoinPointCurrency({"City", "Harbour"}), 15);
    EXPECT_EQ(p.GetAdjoinPointCurrency({"Harbour", "City"}), 40);
}

}  // namespace
