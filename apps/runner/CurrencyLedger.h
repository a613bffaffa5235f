#pragma once
// A session's ledger of money and gems: every change the profile reports, with its cause, the
// game time and the scene. It checks itself: each change follows from the balance before it,
// names a cause, and the sums by cause equal the final balance minus the first.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/CurrencyCause.h"

namespace overcity {

struct LedgerEntry {
    double gameTime = 0;  // seconds
    Currency currency = Currency::Money;
    int delta = 0;
    int balance = 0;  // after the change
    CurrencyCause cause = CurrencyCause::Unspecified;
    std::string scene;
};

class CurrencyLedger {
public:
    // The balances the ledger starts from; entries recorded before are an error of the caller.
    static constexpr std::size_t kReservedEntries = 512;
    void Start(long long money, long long gems);
    bool started() const { return started_; }

    // Adds a change; returns what is wrong with it (empty when it is sound): no cause, or a
    // balance that does not follow from the one before.
    std::string Record(const LedgerEntry& entry);

    // Everything wrong with the whole ledger against the final balances (empty: balanced).
    std::vector<std::string> Check(long long finalMoney, long long finalGems) const;
    // Only whether the sums by cause equal the final balances minus the first.
    std::vector<std::string> CheckSums(long long finalMoney, long long finalGems) const;

    long long first(Currency c) const { return first_[Index(c)]; }
    // Earned (positive changes) and spent (negative changes, as a positive amount) by cause.
    std::map<std::string, long long> Earned(Currency c) const;
    std::map<std::string, long long> Spent(Currency c) const;
    const std::vector<LedgerEntry>& entries() const { return entries_; }

    // One JSON object per change, one per line.
    std::string ToJsonLines() const;
    // {"money": {"first", "final", "earned": {cause: n}, "spent": {cause: n}}, "gems": {...}}
    nlohmann::ordered_json Summary(long long finalMoney, long long finalGems) const;

private:
    static int Index(Currency c) { return c == Currency::Money ? 0 : 1; }
    bool started_ = false;
    long long first_[2] = {0, 0};
    long long last_[2] = {0, 0};
    std::vector<LedgerEntry> entries_;
};

}  // namespace overcity
