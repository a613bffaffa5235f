#pragma once
// LocalHaptics: records each pulse with the game time it was asked for, in records made with
// it, so a pulse allocates nothing.

#include <array>

#include "engine/core/KeptRing.h"
#include "platform/services/IHaptics.h"

namespace oc {

class Time;

class LocalHaptics : public IHaptics {
public:
    struct Record {
        HapticType type;
        double gameTime;
    };
    explicit LocalHaptics(const Time& time);
    void Pulse(HapticType type) override;

    // The most recent kRecentPulses; counts by type stay exact.
    static constexpr std::size_t kRecentPulses = 1000;
    const KeptRing<Record>& pulses() const { return pulses_; }
    int Count(HapticType type) const;
    void Clear();

private:
    const Time& time_;
    KeptRing<Record> pulses_;
    std::array<int, static_cast<std::size_t>(HapticType::SoftImpact) + 1> counts_{};  // by type
};

}  // namespace oc
