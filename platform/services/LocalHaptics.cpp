#include "platform/services/LocalHaptics.h"

#include <cassert>

#include "engine/core/Time.h"

namespace oc {

void LocalHaptics::Pulse(HapticType type) {
    const auto i = static_cast<std::size_t>(type);
    assert(i < counts_.size() && "a haptic type beyond the counted ones");
    ++counts_[i];
    pulses_.push_back({type, time_.time()});
    if (pulses_.size() > kRecentPulses) pulses_.pop_front();
}

int LocalHaptics::Count(HapticType type) const { return counts_[static_cast<std::size_t>(type)]; }

void LocalHaptics::Clear() {
    pulses_.clear();
    counts_.fill(0);
}

}  // namespace oc
