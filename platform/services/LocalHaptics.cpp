/*
 * Counts each pulse by type and keeps the latest ones in a ring filled at construction; Clear
 * empties both together.
 */
#include "platform/services/LocalHaptics.h"

#include <cassert>

#include "engine/core/Time.h"

namespace oc {

namespace {
LocalHaptics::Record NoPulse() { return {HapticType::Selection, 0}; }
}  // namespace

LocalHaptics::LocalHaptics(const Time& time) : time_(time) { pulses_.Prepare(kRecentPulses, NoPulse); }

void LocalHaptics::Pulse(HapticType type) {
    const auto i = static_cast<std::size_t>(type);
    // The type is the array index, so it must not lie beyond SoftImpact, the last one counted.
    assert(i < counts_.size() && "a haptic type beyond the counted ones");
    ++counts_[i];
    pulses_.Push(kRecentPulses, NoPulse) = {type, time_.time()};
}

int LocalHaptics::Count(HapticType type) const { return counts_[static_cast<std::size_t>(type)]; }

void LocalHaptics::Clear() {
    pulses_.Clear();
    counts_.fill(0);
}

}  // namespace oc
