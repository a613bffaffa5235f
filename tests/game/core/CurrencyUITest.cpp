// The HUD money and gem counter: number shortening and the counting toward a new amount.

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CurrencyUI.h"
#include "ProfileFixture.h"

namespace {

TEST(CurrencyShortening, UsesTheNextUnitFromFiveHundredUp) {
    const struct {
        float amount;
        const char* shown;
    } cases[] = {
        {0, "0"},          {499, "499"},         {499.9f, "499"},       {500, "0.5K"},
        {1234, "1.2K"},    {999999, "1M"},       {2500000, "2.5M"},     {1050, "1.1K"},
        {-20, "-20"},      {3e9f, "3B"},         {1e12f, "1000B"},      // no unit past B
    };
    for (const auto& c : cases) EXPECT_EQ(CurrencyUI::ShortenNumber(c.amount), c.shown) << c.amount;
}

class CurrencyCounterTest : public ProfileTest {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Profile().SetMoney(0);
        Profile().SetGem(0);
        oc::Object* root = engine_.world().CreateObject("Currency");
        root->AddComponent<oc::RectTransform>();
        moneyLabel = engine_.world().CreateObject("Money", &root->transform())->AddComponent<oc::Label>();
        gemLabel = engine_.world().CreateObject("Gem", &root->transform())->AddComponent<oc::Label>();
        counter = root->AddComponent<CurrencyUI>();
        counter->money = moneyLabel;
        counter->gem = gemLabel;
        engine_.Step(kFrame);  // first frame: subscribes, shows the current amounts, first tick
    }
    // One counting tick's worth of game time, in frames.
    void Tick() {
        for (int i = 0; i < 6; ++i) engine_.Step(kFrame);
    }

    CurrencyUI* counter = nullptr;
    oc::Label* moneyLabel = nullptr;
    oc::Label* gemLabel = nullptr;
};

TEST_F(CurrencyCounterTest, ThousandMoneyCountsUpByHundredPerTickOverOneSecond) {
    Profile().SetMoney(1000);
    for (int i = 1; i <= 10; ++i) {
        Tick();
        EXPECT_FLOAT_EQ(counter->moneyValue, 100.0f * i) << "tick " << i;
    }
    EXPECT_EQ(moneyLabel->text(), "1K");
    Tick();
    EXPECT_FLOAT_EQ(counter->moneyValue, 1000);

    // Spending counts down the same way: 600 in steps of 60.
    Profile().SetMoney(400);
    Tick();
    EXPECT_FLOAT_EQ(counter->moneyValue, 940);
    for (int i = 0; i < 9; ++i) Tick();
    EXPECT_FLOAT_EQ(counter->moneyValue, 400);
    EXPECT_EQ(moneyLabel->text(), "400");
}

TEST_F(CurrencyCounterTest, SmallChangesTakeTheMinimumStepButNeverPassTheTarget) {
    Profile().SetMoney(5);
    Tick();
    EXPECT_FLOAT_EQ(counter->moneyValue, 5);
    EXPECT_EQ(moneyLabel->text(), "5");

    // Gems move at least one a tick: 3 gems take three ticks, 50 gems move 5 a tick.
    Profile().SetGem(3);
    for (int i = 1; i <= 3; ++i) {
        Tick();
        EXPECT_FLOAT_EQ(counter->gemValue, static_cast<float>(i));
    }
    Profile().SetGem(53);
    Tick();
    EXPECT_FLOAT_EQ(counter->gemValue, 8);
    EXPECT_EQ(gemLabel->text(), "8");
}

TEST_F(CurrencyCounterTest, StartsAtTheProfileAmountsAndStopsListeningWhenDestroyed) {
    Profile().SetMoney(2500000);
    Profile().SetGem(7);
    oc::Object* other = engine_.world().CreateObject("Other");
    auto* label = engine_.world().CreateObject("Money", &other->transform())->AddComponent<oc::Label>();
    auto* second = other->AddComponent<CurrencyUI>();
    second->money = label;
    Step();
    EXPECT_EQ(label->text(), "2.5M");
    EXPECT_FLOAT_EQ(second->gemValue, 7);

    const std::size_t listeners = Profile().MoneyChanged.size();
    engine_.world().Destroy(other);
    Step();
    EXPECT_EQ(Profile().MoneyChanged.size(), listeners - 1);
    Profile().SetMoney(3);  // no call into the destroyed counter
    Step();
}

}  // namespace
