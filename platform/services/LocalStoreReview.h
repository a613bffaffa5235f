#pragma once
// LocalStoreReview: answers each request and launch after its delay in real seconds of the
// engine's clock, with success or the error code it is set to; a negative delay never answers.
// Information is good for one launch; a second launch with it answers InvalidRequest.

#include <memory>
#include <set>

#include "platform/services/IStoreReview.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class Services;

class LocalStoreReview : public IStoreReview {
public:
    LocalStoreReview(Services& services, const ServiceSettings::StoreReview& settings);

    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;

    void SetRequestDelaySeconds(double s) { requestDelay_ = s; }
    void SetLaunchDelaySeconds(double s) { launchDelay_ = s; }
    void SetRequestError(ReviewErrorCode code) { requestError_ = code; }
    void SetLaunchError(ReviewErrorCode code) { launchError_ = code; }
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    // Flows that were shown to the player (launched successfully).
    int reviewsShown() const { return shown_; }

private:
    void After(double seconds, std::function<void()> action);

    Services& services_;
    double requestDelay_, launchDelay_;
    ReviewErrorCode requestError_ = ReviewErrorCode::NoError, launchError_ = ReviewErrorCode::NoError;
    int requests_ = 0, launches_ = 0, shown_ = 0;
    std::uint64_t nextInfo_ = 1;
    std::set<std::uint64_t> granted_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace oc
