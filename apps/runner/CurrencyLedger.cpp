/*
 * Appends money and gem changes to one list and tests them against the balances they claim. Start
 * sets the opening balances and comes before the first Record, which compares each new change with
 * the running balance in last_. The const methods ignore last_ and walk the list again from
 * first_, so they can be called repeatedly and in any order.
 */
#include "apps/runner/CurrencyLedger.h"

#include <cassert>

#include <fmt/format.h>

namespace overcity {

void CurrencyLedger::Start(long long money, long long gems) {
    assert(entries_.empty() && "start the ledger before recording");
    started_ = true;
    first_[0] = last_[0] = money;
    first_[1] = last_[1] = gems;
    // Room for a long session's changes (a 300 s one makes about twenty), so recording one
    // allocates nothing mid-session; more grow the list as usual.
    entries_.reserve(kReservedEntries);
}

// The entry is stored even when a problem is returned. A missing cause hides a balance mismatch in
// this message, while Check tests the two separately and can report both.
std::string CurrencyLedger::Record(const LedgerEntry& e) {
    entries_.push_back(e);
    const int i = Index(e.currency);
    std::string problem;
    if (e.cause == CurrencyCause::Unspecified)
        problem = fmt::format("{} changed by {} with no cause (balance {})", CurrencyName(e.currency), e.delta, e.balance);
    else if (e.balance - e.delta != last_[i])
        problem = fmt::format("{} changed by {} ({}) to {}, but the balance before was {}, not {}",
                              CurrencyName(e.currency), e.delta, CurrencyCauseName(e.cause), e.balance, last_[i],
                              e.balance - e.delta);
    // Taking over the reported balance keeps one gap from being reported again at each later
    // change. With 100 before, a change of 50 to 170 is a problem (170 - 50 = 120), but a
    // following -20 to 150 fits.
    last_[i] = e.balance;
    return problem;
}

std::vector<std::string> CurrencyLedger::Check(long long finalMoney, long long finalGems) const {
    std::vector<std::string> problems;
    long long last[2] = {first_[0], first_[1]};
    for (const auto& e : entries_) {
        const int i = Index(e.currency);
        if (e.cause == CurrencyCause::Unspecified)
            problems.push_back(fmt::format("at {:.1f} s {} changed by {} with no cause", e.gameTime,
                                           CurrencyName(e.currency), e.delta));
        if (e.balance - e.delta != last[i])
            problems.push_back(fmt::format("at {:.1f} s {} went from {} to {} outside the ledger", e.gameTime,
                                           CurrencyName(e.currency), last[i], e.balance - e.delta));
        last[i] = e.balance;
    }
    // The chain above can't see a balance that moved after the last entry; the sums against the
    // final balances can.
    for (auto& p : CheckSums(finalMoney, finalGems)) problems.push_back(std::move(p));
    return problems;
}

std::vector<std::string> CurrencyLedger::CheckSums(long long finalMoney, long long finalGems) const {
    std::vector<std::string> problems;
    long long sum[2] = {0, 0};
    for (const auto& e : entries_) sum[Index(e.currency)] += e.delta;
    const long long finals[2] = {finalMoney, finalGems};
    // Gaps that cancel out, such as 20 up and later 20 down outside the ledger, pass here and show
    // only in Check's walk.
    for (int i = 0; i < 2; ++i)
        if (sum[i] != finals[i] - first_[i])
            problems.push_back(fmt::format("{}: the changes add up to {}, but the balance went from {} to {} ({})",
                                           CurrencyName(i == 0 ? Currency::Money : Currency::Gem), sum[i], first_[i],
                                           finals[i], finals[i] - first_[i]));
    return problems;
}

std::map<std::string, long long> CurrencyLedger::Earned(Currency c) const {
    std::map<std::string, long long> out;
    for (const auto& e : entries_)
        if (e.currency == c && e.delta > 0) out[std::string(CurrencyCauseName(e.cause))] += e.delta;
    return out;
}

std::map<std::string, long long> CurrencyLedger::Spent(Currency c) const {
    std::map<std::string, long long> out;
    // Subtracting the negative delta makes the total positive: -30 and -20 for one cause give 50.
    // A delta of zero appears in neither Spent nor Earned.
    for (const auto& e : entries_)
        if (e.currency == c && e.delta < 0) out[std::string(CurrencyCauseName(e.cause))] -= e.delta;
    return out;
}

std::string CurrencyLedger::ToJsonLines() const {
    std::string s;
    for (const auto& e : entries_) {
        nlohmann::ordered_json j;
        j["t"] = e.gameTime;
        j["currency"] = CurrencyName(e.currency);
        j["delta"] = e.delta;
        j["balance"] = e.balance;
        j["cause"] = CurrencyCauseName(e.cause);
        j["scene"] = e.scene;
        // dump() without an indent escapes line breaks inside strings, so each entry stays on one
        // line.
        s += j.dump() + "\n";
    }
    return s;
}

nlohmann::ordered_json CurrencyLedger::Summary(long long finalMoney, long long finalGems) const {
    nlohmann::ordered_json j;
    for (Currency c : {Currency::Money, Currency::Gem}) {
        nlohmann::ordered_json k;
        k["first"] = first(c);
        k["final"] = c == Currency::Money ? finalMoney : finalGems;
        k["earned"] = Earned(c);
        k["spent"] = Spent(c);
        j[std::string(CurrencyName(c))] = k;
    }
    // Uses the full Check, so a single change without a cause makes this false even when the sums
    // agree.
    j["balanced"] = Check(finalMoney, finalGems).empty();
    return j;
}

}  // namespace overcity
