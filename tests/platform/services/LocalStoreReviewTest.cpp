/*
 * Asks for review information, launches a review with it and checks the code each callback gets.
 * Answers depend on game time, so the tests step the engine until a delay has passed. Errors are
 * set by name in the settings, which take effect when Start builds new services.
 */
#include <gtest/gtest.h>

#include "platform/services/LocalStoreReview.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

class LocalStoreReviewTest : public ServicesTest {
protected:
    IStoreReview& review() { return services->storeReview(); }
    LocalStoreReview& local() { return *services->localStoreReview(); }
};

TEST_F(LocalStoreReviewTest, ARequestAndALaunchAnswerAfterTheirDelays) {
    std::optional<ReviewInfo> info;
    ReviewErrorCode requestCode = ReviewErrorCode::Unknown, launchCode = ReviewErrorCode::Unknown;
    review().RequestReviewFlow([&](ReviewErrorCode c, std::optional<ReviewInfo> i) {
        requestCode = c;
        info = i;
    });
    // Four steps of 0.1 s reach 0.4 s, short of the 0.5 s delay, and the fifth reaches it.
    Frames(4);
    EXPECT_FALSE(info) << "the request answers after 0.5 s";
    Frames(1);
    ASSERT_TRUE(info);
    EXPECT_EQ(requestCode, ReviewErrorCode::NoError);
    review().LaunchReviewFlow(*info, [&](ReviewErrorCode c) { launchCode = c; });
    Frames(10);
    EXPECT_EQ(launchCode, ReviewErrorCode::NoError);
    EXPECT_EQ(local().reviewsShown(), 1);

    // Information is good for one launch.
    review().LaunchReviewFlow(*info, [&](ReviewErrorCode c) { launchCode = c; });
    Frames(10);
    // The first launch left NoError here, so this code must come from the second callback. The
    // refused launch also adds nothing to the count of reviews shown.
    EXPECT_EQ(launchCode, ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(local().reviewsShown(), 1);
}

TEST_F(LocalStoreReviewTest, ErrorCodesComeFromTheSettingsByName) {
    ServiceSettings s = BaseSettings(dir);
    s.storeReview.requestError = "StoreNotFound";
    Start(s);
    ReviewErrorCode code = ReviewErrorCode::NoError;
    bool gotInfo = true;
    review().RequestReviewFlow([&](ReviewErrorCode c, std::optional<ReviewInfo> i) {
        code = c;
        gotInfo = i.has_value();
    });
    Frames(5);
    EXPECT_EQ(code, ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(gotInfo);
    EXPECT_STREQ(ReviewErrorCodeName(code), "StoreNotFound");

    // Start took its own copy of the settings, so s can be changed and used again. The request
    // must succeed now, or the launch error would not be reached.
    s.storeReview.requestError.clear();
    s.storeReview.launchError = "LaunchFlowFailed";
    Start(s);
    code = ReviewErrorCode::NoError;
    review().RequestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo> i) {
        // Dereferencing the information relies on a successful request. The launch starts inside
        // the request's callback, so the 20 frames below cover both delays in turn.
        review().LaunchReviewFlow(*i, [&](ReviewErrorCode c) { code = c; });
    });
    Frames(20);
    EXPECT_EQ(code, ReviewErrorCode::LaunchFlowFailed);
    EXPECT_EQ(local().reviewsShown(), 0);

    s.storeReview.launchError = "Nonsense";
    Start(s);
    EXPECT_EQ(engine->log().Count("is not a review error code"), 1);
}

TEST_F(LocalStoreReviewTest, ANegativeDelayNeverAnswers) {
    local().SetRequestDelaySeconds(-1);
    bool answered = false;
    review().RequestReviewFlow([&](ReviewErrorCode, std::optional<ReviewInfo>) { answered = true; });
    // Thirty seconds of game time, sixty times the usual delay. The request is still counted,
    // though it gets no answer.
    Frames(300);
    EXPECT_FALSE(answered);
    EXPECT_EQ(local().requests(), 1);
}

}  // namespace
}  // namespace oc::testing
