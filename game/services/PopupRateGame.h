#pragma once
// The rating pop-up: one to five stars; four or more send the player to the store's review
// flow behind the waiting overlay. Offered once per device by the interstitial pacing.
// Created on first use from its template and kept for the run.

#include <optional>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Singletons.h"
#include "engine/routines/Routine.h"
#include "platform/services/IStoreReview.h"

namespace oc {
class Button;
class Image;
class Sprite;
}  // namespace oc

namespace Marlin {

class PopupRateGame : public oc::Singleton<PopupRateGame> {
    OC_COMPONENT(PopupRateGame)
public:
    static constexpr oc::SingletonAttribute kSingleton{"Prefab/Popups/PopupRateGame", true};
    // Stars from which the review flow is offered.
    static constexpr int kReviewStars = 4;
    static constexpr double kWaitingTimeoutSeconds = 15;
    static constexpr const char* kWaitingText = "Loading";

    bool isShow = false;
    oc::Ref<oc::Button> btnConfirm, btnNoThanks;
    // Left to right.
    std::vector<oc::Ref<oc::Button>> listBtnStar;
    // [0] the empty star, [1] the filled star.
    std::vector<oc::Sprite*> listSprStar;
    std::vector<oc::Ref<oc::Image>> listImgStar;
    // Stars chosen; 0 = none yet.
    int star = 0;

    static void DeclareFields(oc::Fields<PopupRateGame>& f);

    void OnAwake() override;
    // Hides unless shown; wires confirm and no-thanks.
    void Init() override;
    // Wires the stars and empties them.
    void OnStart() override;

    // Shows the pop-up without its confirm button: a star must be chosen first.
    void Show();
    // Hides the pop-up; isShow is left as it is.
    void Hide();
    // Fewer than four stars close the pop-up; four or more start the review flow.
    void Confirm();
    // Fills the first `index` stars and offers confirm instead of no-thanks.
    void OnClickStar(int index);
    bool IsReviewRunning() const { return IsRoutineRunning(review_); }

private:
    oc::Routine Review();
    void SetStars(int filled);
    // The review information of the current request.
    std::optional<oc::ReviewInfo> reviewInfo_;
    oc::RoutineHandle review_;
};

}  // namespace Marlin
