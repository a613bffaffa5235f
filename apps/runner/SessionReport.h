#pragma once
// What a headless session reports at its end, as text and as JSON.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace overcity {

class FrameCostHistogram;

struct SessionReport {
    std::uint32_t seed = 0;
    std::string scene;
    double gameSeconds = 0;
    long long frames = 0;
    double simulatedSeconds = 0;  // real time the game saw (frames x frame time)
    double wallSeconds = 0;       // what the machine took
    // Cost of one frame in milliseconds of wall time.
    double frameP50 = 0, frameP90 = 0, frameP99 = 0, frameMax = 0;
    long long money = 0, gems = 0;
    int savesWritten = 0;
    std::map<std::string, int> analyticsEvents;
    // The stage's population, when it has one.
    bool havePopulation = false;
    int humansSpawned = 0, humansReused = 0, humansRecycled = 0, humansLive = 0;
    int vehiclesSpawned = 0, vehiclesReused = 0;
    // Paid ad impressions told apart by their ad unit's format, so that a banner's refreshes
    // are not read as interstitials: banners (and medium rectangles) by ad unit, full-screen
    // ads by placement.
    struct AdImpressions {
        using Counts = std::map<std::string, int, std::less<>>;
        Counts banner;        // ad unit → impressions
        Counts interstitial;  // placement → impressions
        Counts rewarded;      // placement → impressions (rewarded interstitials too)
        int appOpen = 0;
        Counts otherUnits;    // units no format is configured for
        bool empty() const { return banner.empty() && interstitial.empty() && rewarded.empty() && !appOpen && otherUnits.empty(); }
    } ads;
    // The session stopped short: a pause nobody could answer, or the frame cap.
    bool stalled = false;
    std::string stallReason;
    // What was played (missions, deaths, revives, arrests, unlocks), as JSON and as text lines.
    nlohmann::ordered_json activity;
    std::string activityText;
    // Money and gems by cause (see CurrencyLedger::Summary).
    nlohmann::ordered_json ledger;
    // Broken session invariants: the count and the first breaks in full.
    int invariantBreaks = 0;
    nlohmann::ordered_json invariants;
    std::vector<std::string> invariantLines;

    double speedup() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
    // Fills the percentiles from per-frame costs in seconds (the vector is reordered).
    void SetFrameCosts(std::vector<double>& costs);
    void SetFrameCosts(const FrameCostHistogram& costs);
    std::string ToText() const;
    nlohmann::ordered_json ToJson() const;
};

}  // namespace overcity
