/*
 * Turns the figures gathered in a session into a text summary and a JSON object. SetFrameCosts
 * reduces the per-frame costs to percentiles in milliseconds, from either a plain list or a
 * histogram, and has to run before the output for the frame line to mean anything. ToText and
 * ToJson only read the fields, and both leave out sections that have no data, though not always
 * the same ones.
 */
#include "apps/runner/SessionReport.h"

#include "apps/runner/FrameCostHistogram.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace overcity {

namespace {
// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    // The clamp below needs at least one value, since its upper bound would otherwise lie under
    // its lower one.
    if (sorted.empty()) return 0;
    // Ranks count from 1: for 10 values, p90 gives rank 9 and index 8, while p99 gives 9.9,
    // rounded up to rank 10, the largest. The clamp keeps a rank of 0 from wrapping round when 1
    // is subtracted.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

void SessionReport::SetFrameCosts(std::vector<double>& costs) {
    // Percentile relies on this order, and so does the maximum, which is read from the back. The
    // costs are in seconds, hence the factor 1000.
    std::sort(costs.begin(), costs.end());
    frameP50 = Percentile(costs, 50) * 1000;
    frameP90 = Percentile(costs, 90) * 1000;
    frameP99 = Percentile(costs, 99) * 1000;
    frameMax = costs.empty() ? 0 : costs.back() * 1000;
}

// Gives the same four figures without a list of all frames; the histogram answers the percentiles
// itself, and its values are scaled from seconds in the same way.
void SessionReport::SetFrameCosts(const FrameCostHistogram& costs) {
    frameP50 = costs.Percentile(50) * 1000;
    frameP90 = costs.Percentile(90) * 1000;
    frameP99 = costs.Percentile(99) * 1000;
    frameMax = costs.max() * 1000;
}

std::string SessionReport::ToText() const {
    std::string s;
    s += fmt::format("session: seed {}, scene \"{}\"\n", seed, scene);
    s += fmt::format("  game time   {:.1f} s in {} frames\n", gameSeconds, frames);
    if (stalled) s += fmt::format("  stalled     {}\n", stallReason);
    s += fmt::format("  wall time   {:.2f} s for {:.1f} s of simulated time: {:.1f}x real time\n", wallSeconds,
                     simulatedSeconds, speedup());
    s += fmt::format("  frame cost  p50 {:.3f} ms, p90 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms\n", frameP50, frameP90,
                     frameP99, frameMax);
    s += fmt::format("  profile     money {}, gems {}, saves written {}\n", money, gems, savesWritten);
    if (analyticsEvents.empty()) {
        s += "  analytics   no events\n";
    } else {
        s += "  analytics  ";
        for (const auto& [name, n] : analyticsEvents) s += fmt::format(" {} x{}", name, n);
        s += "\n";
    }
    if (!ads.empty()) {
        // Each entry starts with its own space, so the caller puts the label directly before the
        // list; an empty list reads " none".
        auto list = [](const AdImpressions::Counts& m) {
            std::string t;
            for (const auto& [key, n] : m) t += fmt::format(" {} x{}", key, n);
            return t.empty() ? std::string(" none") : t;
        };
        s += fmt::format("  ads         banner{}; interstitial{}; rewarded{}; app-open x{}", list(ads.banner),
                         list(ads.interstitial), list(ads.rewarded), ads.appOpen);
        if (!ads.otherUnits.empty()) s += "; other units" + list(ads.otherUnits);
        s += "\n";
    }
    if (havePopulation)
        s += fmt::format("  population  pedestrians spawned {}, reused {}, recycled {}, live {}; vehicles spawned {}, reused {}\n",
                         humansSpawned, humansReused, humansRecycled, humansLive, vehiclesSpawned, vehiclesReused);
    s += activityText;
    // A report without a ledger holds a JSON null here, which is no object, and the lines are
    // skipped.
    if (ledger.is_object())
        for (const char* c : {"money", "gems"}) {
            // The ledger is const in this method, where indexing a missing key is not allowed, so
            // presence is tested first. A currency that is present must have first, final, earned
            // and spent.
            if (!ledger.contains(c)) continue;
            const auto& k = ledger[c];
            // A line reads like "money 100 -> 250:" followed by " +200 cause" for each earning and
            // " -50 cause" for each expense.
            s += fmt::format("  {:<11} {} -> {}:", c, k["first"].get<long long>(), k["final"].get<long long>());
            for (const auto& [cause, n] : k["earned"].items()) s += fmt::format(" +{} {}", n.get<long long>(), cause);
            for (const auto& [cause, n] : k["spent"].items()) s += fmt::format(" -{} {}", n.get<long long>(), cause);
            s += "\n";
        }
    if (invariantBreaks == 0) s += "  invariants  all held\n";
    else s += fmt::format("  invariants  {} broken\n", invariantBreaks);
    for (const auto& line : invariantLines) s += "    " + line + "\n";
    return s;
}

nlohmann::ordered_json SessionReport::ToJson() const {
    // An ordered_json keeps its keys in the order of insertion, so the order of these statements
    // is the order in the output.
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["scene"] = scene;
    j["gameSeconds"] = gameSeconds;
    j["frames"] = frames;
    j["stalled"] = stalled;
    if (stalled) j["stallReason"] = stallReason;
    j["simulatedSeconds"] = simulatedSeconds;
    j["wallSeconds"] = wallSeconds;
    j["speedup"] = speedup();
    j["frameCostMs"] = {{"p50", frameP50}, {"p90", frameP90}, {"p99", frameP99}, {"max", frameMax}};
    j["money"] = money;
    j["gems"] = gems;
    j["savesWritten"] = savesWritten;
    j["analyticsEvents"] = analyticsEvents;
    // Written even when no ad was shown, with empty maps and a 0, unlike the text, which drops the
    // line.
    j["ads"] = {{"banner", ads.banner}, {"interstitial", ads.interstitial}, {"rewarded", ads.rewarded},
                {"appOpen", ads.appOpen}};
    if (!ads.otherUnits.empty()) j["ads"]["otherUnits"] = ads.otherUnits;
    if (havePopulation)
        j["population"] = {{"humansSpawned", humansSpawned}, {"humansReused", humansReused},
                           {"humansRecycled", humansRecycled}, {"humansLive", humansLive},
                           {"vehiclesSpawned", vehiclesSpawned}, {"vehiclesReused", vehiclesReused}};
    // These parts are built elsewhere and stay null until assigned; a null one is left out, not
    // written as null.
    if (!activity.is_null()) j["activity"] = activity;
    if (!ledger.is_null()) j["ledger"] = ledger;
    j["invariantBreaks"] = invariantBreaks;
    if (!invariants.is_null()) j["invariants"] = invariants;
    return j;
}

}  // namespace overcity
