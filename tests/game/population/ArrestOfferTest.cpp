/*
 * Drives the wanted level by setting the arrest gauge directly and checks what follows from it:
 * the stars on the HUD, the bribe offer, the pause while that offer is open, and the money and
 * cleared arrest after accepting. SetUp starts the services and ads before loading the city, then
 * lets it run for 2 s before looking up its objects. The offer depends on both the gauge and the
 * time since it last showed, so the order of gauge changes and waits matters.
 */
#include <gtest/gtest.h>

#include "../services/AdsFixture.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/UIControl.h"
#include "game/population/ArrestGauge.h"
#include "game/population/ArrestNotification.h"
#include "game/population/LawEnforcer.h"
#include "game/population/PoliceVehicle.h"
#include "platform/character/HealthComponent.h"

namespace adstest {
namespace {

// The first city with its police, HUD stars and bribe offer; the mission offers are off.
class ArrestOfferTest : public AdsFixture {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use law, offer and
    // stars without null checks.
    void SetUp() override {
        Start();
        StartAds();
        engine->scenes().LoadScene("City");
        Seconds(2);
        stage = ExtraStageManager::Instance();
        ASSERT_NE(stage, nullptr);
        hudRoot = stage->UIControl.get();
        hudRoot->questUIControl->SetActive(false);
        law = LawEnforcer::Instance();
        ASSERT_NE(law, nullptr);
        offer = hudRoot->object().GetComponentInChildren<ArrestNotification>(true);
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(hudRoot->arrestGauge.get(), nullptr);
        stars = hudRoot->arrestGauge->GetComponent<ArrestGauge>();
        ASSERT_NE(stars, nullptr);
    }
    bool Paused() { return engine->time().timeScale() < 0.01; }
    int StarsShown() {
        // A star's activeSelf ignores its parents, so a hidden gauge has to be caught first or its
        // stars would still count.
        if (!stars->object().activeInHierarchy()) return 0;
        int n = 0;
        for (const auto& s : stars->stars) n += s && s->activeSelf();
        return n;
    }

    LawEnforcer* law = nullptr;
    ArrestNotification* offer = nullptr;
    ArrestGauge* stars = nullptr;
};

TEST_F(ArrestOfferTest, TheCityPatrolsAndTheStarsShowTheLevel) {
    EXPECT_EQ(StarsShown(), 0);
    Seconds(8, 0.25);
    EXPECT_FALSE(engine->world().FindObjectsOfType<PoliceVehicle>().empty()) << "a car patrols";
    EXPECT_EQ(law->policeVehicleList.size(), 1u);

    // The pairs fit one star per started hundred: 250 gives 3 and 60 gives 1. The level also falls
    // between cases, so stars must go out as well as light up.
    struct Case {
        float gauge;
        int stars;
    } cases[] = {{250, 3}, {450, 5}, {60, 1}, {-10, 0}};
    for (const Case& c : cases) {
        law->SetArrestGauge(c.gauge);
        // A gauge above 300, such as 450, can open the offer, and its pause must not carry over
        // into the next case.
        if (offer->IsShowing()) offer->Decline();
        Frames(1);
        EXPECT_EQ(StarsShown(), c.stars) << c.gauge;
    }
}

TEST_F(ArrestOfferTest, TheBribeShowsAbove300OncePerIntervalAndClearsTheArrest) {
    // The officers shoot back; the low-health offer is not what this test watches.
    auto* self = dynamic_cast<oc::Component*>(stage->player.get());
    ASSERT_NE(self, nullptr);
    if (auto* health = self->object().GetComponentInChildren<oc::HealthComponent>()) health->isImmortal = true;

    law->SetArrestGauge(400);
    EXPECT_FALSE(offer->IsShowing()) << "never in the first 45 s";
    law->SetArrestGauge(-40);
    // With the 2 s from SetUp this makes 46 s, just past the 45 s in which no offer may show.
    Seconds(44, 0.25);

    law->SetArrestGauge(420);
    ASSERT_TRUE(offer->IsShowing());
    EXPECT_TRUE(Paused());
    offer->declineBtn->Click();
    EXPECT_FALSE(offer->IsShowing());
    EXPECT_FALSE(Paused());
    Seconds(10, 0.25);
    law->SetArrestGauge(480);
    EXPECT_FALSE(offer->IsShowing()) << "once per 45 s";
    // Puts the last showing far in the past, so the interval no longer holds the offer back and
    // only the lack of a rising gauge does.
    offer->lastShown = -1000;
    Seconds(1);
    EXPECT_FALSE(offer->IsShowing()) << "never while the gauge drains";

    // Dropping below 300 first makes the next call a fresh rise across the limit.
    law->SetArrestGauge(290);
    law->SetArrestGauge(310);
    ASSERT_TRUE(offer->IsShowing());
    const int money = ExtraDataManager::Instance()->Money();
    offer->acceptBtn->Click();
    EXPECT_FALSE(Paused());
    Seconds(4);
    EXPECT_FLOAT_EQ(law->ArrestGauge(), LawEnforcer::kMinGauge) << "the bribe ends the arrest at once";
    EXPECT_FALSE(law->Wanted());
    EXPECT_FLOAT_EQ(law->arrestOrderTime, -1);
    // Accepting adds kBribeMoney to the player's balance instead of charging it.
    EXPECT_EQ(ExtraDataManager::Instance()->Money(), money + ArrestNotification::kBribeMoney);
}

}  // namespace
}  // namespace adstest
