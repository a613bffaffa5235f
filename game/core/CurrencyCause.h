#pragma once
// Why money or gems changed: every change of the profile's balances names one, so a session's
// ledger can say where the currency came from and where it went.

#include <string_view>

enum class CurrencyCause {
    Unspecified = 0,  // a direct set (tests, tools); in play this is a fault
    Load,             // read back from the save file
    MissionReward,
    DailyQuest,
    DailyReward,
    BossReward,
    Pickup,
    Video,            // a rewarded video's payout (offers, doublings)
    ShopPurchase,
    Unlock,           // characters, weapon skins, weapon slots
    AmmoRefill,
    Heal,
    Travel,
    DeathPenalty,
    Bribe,
};

enum class Currency { Money = 0, Gem = 1 };

// Stable names for reports and the ledger file.
constexpr std::string_view CurrencyCauseName(CurrencyCause c) {
    switch (c) {
        case CurrencyCause::Unspecified: return "unspecified";
        case CurrencyCause::Load: return "load";
        case CurrencyCause::MissionReward: return "mission_reward";
        case CurrencyCause::DailyQuest: return "daily_quest";
        case CurrencyCause::DailyReward: return "daily_reward";
        case CurrencyCause::BossReward: return "boss_reward";
        case CurrencyCause::Pickup: return "pickup";
        case CurrencyCause::Video: return "video";
        case CurrencyCause::ShopPurchase: return "shop";
        case CurrencyCause::Unlock: return "unlock";
        case CurrencyCause::AmmoRefill: return "ammo_refill";
        case CurrencyCause::Heal: return "heal";
        case CurrencyCause::Travel: return "travel";
        case CurrencyCause::DeathPenalty: return "death_penalty";
        case CurrencyCause::Bribe: return "bribe";
    }
    return "unspecified";
}

constexpr std::string_view CurrencyName(Currency c) { return c == Currency::Money ? "money" : "gems"; }
