/*
 * Maps a dependency status to a string literal the caller needn't free, with "Unknown" for values
 * outside the enum.
 */
#include "platform/services/IDependencyCheck.h"

namespace oc {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

}  // namespace oc
