/*
 * Appends each pulse, stamped with the current game time, to a list that Count scans in full.
 */
#include "platform/services/LocalHaptics.h"

#include "engine/core/Time.h"

namespace oc {

void LocalHaptics::Pulse(HapticType type) { pulses_.push_back({type, time_.time()}); }

int LocalHaptics::Count(HapticType type) const {
    int n = 0;
    for (const auto& p : pulses_)
        if (p.type == type) ++n;
    return n;
}

}  // namespace oc
