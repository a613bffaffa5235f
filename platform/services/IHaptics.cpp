/*
 * Maps each haptic type to a constant string through a switch that has no default case.
 */
#include "platform/services/IHaptics.h"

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
    // Reached only by a value outside the enumerators, such as 9 cast to HapticType, since they
    // run from 0 to 8.
    return "Unknown";
}

}  // namespace oc
