/*
 * Plays the review flow in two steps: a successful request grants a new id, and a launch spends
 * it. Both answer through After, which posts to the scheduler and drops the answer if this object
 * is gone by then. Requests and launches are counted at the call, shown reviews only when a launch
 * succeeds.
 */
#include "platform/services/LocalStoreReview.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/services/Services.h"

namespace oc {

namespace {
ReviewErrorCode CodeSetting(const std::string& name, const char* field) {
    if (name.empty()) return ReviewErrorCode::NoError;
    if (auto c = ParseReviewErrorCode(name)) return *c;
    Log::Error("service settings, field \"storeReview.{}\": \"{}\" is not a review error code; answering success",
               field, name);
    return ReviewErrorCode::NoError;
}
}  // namespace

LocalStoreReview::LocalStoreReview(Services& services, const ServiceSettings::StoreReview& settings)
    : services_(services),
      requestDelay_(settings.requestDelaySeconds),
      launchDelay_(settings.launchDelaySeconds),
      requestError_(CodeSetting(settings.requestError, "requestError")),
      launchError_(CodeSetting(settings.launchError, "launchError")) {}

void LocalStoreReview::After(double seconds, std::function<void()> action) {
    if (seconds < 0) return;  // never answers
    std::weak_ptr<char> alive = alive_;
    services_.scheduler().AtRealTime(services_.engine().time().realTime() + seconds,
                                     [alive, action = std::move(action)] {
                                         if (alive.lock()) action();
                                     });
}

void LocalStoreReview::RequestReviewFlow(RequestDone done) {
    ++requests_;
    // Fixed at the call, so a later SetRequestError does not change a request already waiting.
    const ReviewErrorCode code = requestError_;
    After(requestDelay_, [this, code, done = std::move(done)] {
        if (code != ReviewErrorCode::NoError) {
            if (done) done(code, std::nullopt);
            return;
        }
        ReviewInfo info{nextInfo_++};
        granted_.insert(info.id);
        if (done) done(ReviewErrorCode::NoError, info);
    });
}

void LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
    ++launches_;
    // erase returns 0 for an id never granted or already spent, and that outranks launchError_.
    // The id is spent at the call, even when the launch fails or never answers.
    const ReviewErrorCode code = granted_.erase(info.id) == 0 ? ReviewErrorCode::InvalidRequest : launchError_;
    After(launchDelay_, [this, code, done = std::move(done)] {
        if (code == ReviewErrorCode::NoError) ++shown_;
        if (done) done(code);
    });
}

}  // namespace oc
