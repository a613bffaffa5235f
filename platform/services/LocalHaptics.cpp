#include "platform/services/LocalHaptics.h"

#include "engine/core/Time.h"

namespace oc {

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::RigidImpact: return "RigidImpact";
        case HapticType::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

void LocalHaptics::Pulse(HapticType type) { pulses_.push_back({type, time_.time()}); }

int LocalHaptics::Count(HapticType type) const {
    int n = 0;
    for (const auto& p : pulses_)
        if (p.type == type) ++n;
    return n;
}

}  // namespace oc
