#pragma once
// Per-frame costs of a session in bounded memory: the first costs are kept exactly, and past
// that many they are folded into log-spaced bins about 0.5 % wide, so that a ten-hour soak
// holds kilobytes, not a list of a million frames. Percentiles are by nearest rank (exact
// while the costs are kept, the bin's upper edge after).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace overcity {

class FrameCostHistogram {
public:
    static constexpr std::size_t kExactFrames = 1u << 16;

    void Add(double seconds);
    std::uint64_t count() const { return count_; }
    double max() const { return max_; }
    // Nearest-rank percentile p (0-100) in seconds; 0 when empty.
    double Percentile(double p) const;
    bool exact() const { return !binned_; }

private:
    // 1 µs to 100 s in 3600 bins.
    static constexpr std::size_t kBins = 3600;
    static constexpr double kLow = 1e-6, kDecades = 8;
    static std::size_t Bin(double seconds);
    static double UpperEdge(std::size_t bin);
    void Fold();

    std::vector<double> exact_;
    std::array<std::uint64_t, kBins> bins_{};
    bool binned_ = false;
    std::uint64_t count_ = 0;
    double max_ = 0;
};

}  // namespace overcity
