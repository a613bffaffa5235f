/*
 * Collects frame costs and answers percentile queries, moving once, for good, from an exact list
 * to counted bins. count_ and max_ are kept in both states.
 */
#include "apps/runner/FrameCostHistogram.h"

#include <algorithm>
#include <cmath>

namespace overcity {

std::size_t FrameCostHistogram::Bin(double seconds) {
    // The negated test also sends NaN to bin 0.
    if (!(seconds > kLow)) return 0;
    // For 2 ms, log10(2000) is about 3.301, and 3.301 / 8 * 3600 gives bin 1485.
    const double at = std::log10(seconds / kLow) / kDecades * static_cast<double>(kBins);
    return std::min(kBins - 1, static_cast<std::size_t>(at));
}

double FrameCostHistogram::UpperEdge(std::size_t bin) {
    return kLow * std::pow(10.0, kDecades * static_cast<double>(bin + 1) / static_cast<double>(kBins));
}

void FrameCostHistogram::Fold() {
    for (double s : exact_) ++bins_[Bin(s)];
    exact_.clear();
    exact_.shrink_to_fit();
    binned_ = true;
}

void FrameCostHistogram::Add(double seconds) {
    ++count_;
    max_ = std::max(max_, seconds);
    if (binned_) {
        ++bins_[Bin(seconds)];
        return;
    }
    exact_.push_back(seconds);
    if (exact_.size() > kExactFrames) Fold();
}

double FrameCostHistogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    const auto rank = std::clamp<std::uint64_t>(
        static_cast<std::uint64_t>(std::ceil(p / 100.0 * static_cast<double>(count_))), 1, count_);
    if (!binned_) {
        // nth_element reorders its input, so it works on a copy.
        std::vector<double> sorted = exact_;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1), sorted.end());
        return sorted[rank - 1];
    }
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBins; ++b) {
        seen += bins_[b];
        // A bin's upper edge can lie above every cost added, so max_ caps it.
        if (seen >= rank) return std::min(UpperEdge(b), max_);
    }
    return max_;
}

}  // namespace overcity
