#include <gtest/gtest.h>

#include "apps/runner/CurrencyLedger.h"

namespace {

using overcity::CurrencyLedger;
using overcity::LedgerEntry;

// Money and gems from a fresh profile: a mission reward, a pick-up, a shop purchase, a death
// penalty and a travel payment, each following from the balance before it.
CurrencyLedger ASession() {
    CurrencyLedger l;
    l.Start(500, 5);
    const LedgerEntry changes[] = {
        {10, Currency::Money, 1350, 1850, CurrencyCause::MissionReward, "City"},
        {10, Currency::Gem, 8, 13, CurrencyCause::MissionReward, "City"},
        {20, Currency::Gem, 1, 14, CurrencyCause::Pickup, "City"},
        {30, Currency::Money, -300, 1550, CurrencyCause::ShopPurchase, "City"},
        {40, Currency::Money, -775, 775, CurrencyCause::DeathPenalty, "City"},
        {50, Currency::Gem, -10, 4, CurrencyCause::Travel, "City"},
        {60, Currency::Money, 500, 1275, CurrencyCause::DailyReward, "MainMenu"},
    };
    for (const auto& c : changes) EXPECT_EQ(l.Record(c), "") << CurrencyCauseName(c.cause);
    return l;
}

TEST(CurrencyLedgerTest, ASessionOfRewardsPurchasesAndPenaltiesBalances) {
    const CurrencyLedger l = ASession();
    EXPECT_TRUE(l.Check(1275, 4).empty());
    const auto earned = l.Earned(Currency::Money), spent = l.Spent(Currency::Money);
    EXPECT_EQ(earned.at("mission_reward"), 1350);
    EXPECT_EQ(earned.at("daily_reward"), 500);
    EXPECT_EQ(spent.at("shop"), 300);
    EXPECT_EQ(spent.at("death_penalty"), 775);
    EXPECT_EQ(l.Spent(Currency::Gem).at("travel"), 10);
    const auto summary = l.Summary(1275, 4);
    EXPECT_TRUE(summary["balanced"].get<bool>());
    EXPECT_EQ(summary["gems"]["earned"]["pickup"], 1);
    // One line per change, in order.
    const std::string lines = l.ToJsonLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7);
    EXPECT_NE(lines.find(R"("currency":"money","delta":-775,"balance":775,"cause":"death_penalty")"), std::string::npos);
}

TEST(CurrencyLedgerTest, WhatDoesNotAddUpIsNamed) {
    // A final balance the changes do not explain: money that moved outside the ledger.
    EXPECT_EQ(ASession().Check(1300, 4).size(), 1u);

    CurrencyLedger l;
    l.Start(500, 5);
    // No cause.
    EXPECT_NE(l.Record({1, Currency::Money, 100, 600, CurrencyCause::Unspecified, "City"}).find("no cause"),
              std::string::npos);
    // A balance that does not follow from the one before (200 went missing in between).
    EXPECT_NE(l.Record({2, Currency::Money, 50, 450, CurrencyCause::Pickup, "City"}).find("before was 600"),
              std::string::npos);
    const auto problems = l.Check(450, 5);
    EXPECT_EQ(problems.size(), 3u) << "no cause, a gap, and the sums";
}

}  // namespace
