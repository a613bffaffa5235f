#pragma once
// The store's in-app review service: request a review flow (answering review information or
// an error code), then launch the flow with that information (answering success or an error
// code). Answers come later, on the main thread inside a frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace oc {

enum class ReviewErrorCode { NoError = 0, StoreNotFound = 1, InvalidRequest = 2, RequestFlowFailed = 3, LaunchFlowFailed = 4, Unknown = 5 };

const char* ReviewErrorCodeName(ReviewErrorCode code);
// The code named `name` (as ReviewErrorCodeName spells it); nothing for an unknown name.
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

// Opaque information about one granted request; good for one launch.
struct ReviewInfo {
    std::uint64_t id = 0;
};

class IStoreReview {
public:
    using RequestDone = std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)>;
    using LaunchDone = std::function<void(ReviewErrorCode)>;
    virtual ~IStoreReview() = default;
    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
};

}  // namespace oc
