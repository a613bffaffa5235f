/*
 * Converts review error codes to names and back, with the switch as the single table for both
 * directions.
 */
#include "platform/services/IStoreReview.h"

namespace oc {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::RequestFlowFailed: return "RequestFlowFailed";
        case ReviewErrorCode::LaunchFlowFailed: return "LaunchFlowFailed";
        case ReviewErrorCode::Unknown: return "Unknown";
    }
    // Covers integers cast to the enum from outside 0 to 5.
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    // Relies on the codes being contiguous from 0 with Unknown last; a code added after Unknown
    // would never be found.
    for (int i = 0; i <= static_cast<int>(ReviewErrorCode::Unknown); ++i) {
        const auto c = static_cast<ReviewErrorCode>(i);
        if (name == ReviewErrorCodeName(c)) return c;
    }
    return std::nullopt;
}

}  // namespace oc
