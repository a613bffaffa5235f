#pragma once
// LocalHaptics: records each pulse with the game time it was asked for.

#include <vector>

#include "platform/services/IHaptics.h"

namespace oc {

class Time;

class LocalHaptics : public IHaptics {
public:
    struct Record {
        HapticType type;
        double gameTime;
    };
    explicit LocalHaptics(const Time& time) : time_(time) {}
    void Pulse(HapticType type) override;

    const std::vector<Record>& pulses() const { return pulses_; }
    int Count(HapticType type) const;
    void Clear() { pulses_.clear(); }

private:
    const Time& time_;
    std::vector<Record> pulses_;
};

}  // namespace oc
