/*
 * Takes a star rating and, for a high one, runs the store's review flow as a routine. Init and
 * OnStart wire the buttons; Show opens the pop-up with confirm hidden, OnClickStar records the
 * choice in star and swaps no-thanks for confirm, and Confirm reads star to either close or start
 * Review. Review asks the store for review information, launches the flow with it, and hides the
 * pop-up on both of its exits.
 */
#include "game/services/PopupRateGame.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ClickSound.h"
#include "game/core/ScreenManager.h"
#include "game/services/WaitingCanvas.h"
#include "platform/services/Services.h"

OC_REGISTER_COMPONENT(Marlin::PopupRateGame)

namespace Marlin {

void PopupRateGame::DeclareFields(oc::Fields<PopupRateGame>& f) {
    f.Add("isShow", &PopupRateGame::isShow);
    f.Add("btnConfirm", &PopupRateGame::btnConfirm);
    f.Add("btnNoThanks", &PopupRateGame::btnNoThanks);
    f.Add("listBtnStar", &PopupRateGame::listBtnStar);
    f.Add("listSprStar", &PopupRateGame::listSprStar);
    f.Add("listImgStar", &PopupRateGame::listImgStar);
}

void PopupRateGame::OnAwake() {
    if (!isDestroy) Init();
}

void PopupRateGame::Init() {
    // Show sets isShow before it activates the object, so a pop-up first woken by Show is not
    // hidden again here.
    if (!isShow) Hide();
    const oc::Ref<PopupRateGame> self(this);
    if (btnConfirm) btnConfirm->onClick.Subscribe([self] {
        if (self) self->Confirm();
    });
    if (btnNoThanks) btnNoThanks->onClick.Subscribe([self] {
        if (self) self->Hide();
    });
}

void PopupRateGame::OnStart() {
    const oc::Ref<PopupRateGame> self(this);
    // Stars count from 1: the button at position 0 passes 1, so star = 0 stays free for no choice.
    for (std::size_t k = 0; k < listBtnStar.size(); ++k)
        if (listBtnStar[k]) listBtnStar[k]->onClick.Subscribe([self, index = static_cast<int>(k) + 1] {
            if (self) self->OnClickStar(index);
        });
    SetStars(0);
    star = 0;
}

void PopupRateGame::Show() {
    isShow = true;
    object().SetActive(true);
    if (btnConfirm) btnConfirm->object().SetActive(false);
    // A pop-up shown again can always be closed.
    if (btnNoThanks) btnNoThanks->object().SetActive(true);
    ScreenManager* screens = ScreenManager::Instance();
    ScreenManager::Screen screen{"RateGame", &object(), false, screens->AnswerList({{"noThanks", btnNoThanks}, {"confirm", btnConfirm}})};
    for (const auto& b : listBtnStar) screen.answers.push_back({"star", b});
    screens->Open(std::move(screen));
}

void PopupRateGame::Hide() {
    // Deactivating is skipped while the object is being destroyed, but the screen is still closed,
    // so ScreenManager is told in either case.
    if (!object().isDestroying()) object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close("RateGame");
}

void PopupRateGame::OnClickStar(int index) {
    star = index;
    SetStars(index);
    if (btnConfirm) btnConfirm->object().SetActive(true);
    if (btnNoThanks) btnNoThanks->object().SetActive(false);
}

// With filled = 3, images 0 to 2 get the full sprite and the rest the empty one. A short sprite
// list gives null sprites instead of an out-of-range read.
void PopupRateGame::SetStars(int filled) {
    oc::Sprite* empty = listSprStar.size() > 0 ? listSprStar[0] : nullptr;
    oc::Sprite* full = listSprStar.size() > 1 ? listSprStar[1] : nullptr;
    for (std::size_t i = 0; i < listImgStar.size(); ++i)
        if (listImgStar[i]) listImgStar[i]->sprite = static_cast<int>(i) < filled ? full : empty;
}

void PopupRateGame::Confirm() {
    if (star < kReviewStars) {
        Hide();
        return;
    }
    if (IsReviewRunning()) return;  // one flow at a time
    review_ = StartRoutine(Review());
    ClickSound::PlayClick();
}

oc::Routine PopupRateGame::Review() {
    WaitingCanvas* waiting = WaitingCanvas::Instance();
    if (waiting) waiting->Show(kWaitingText, nullptr, kWaitingTimeoutSeconds);
    // Used on both exits. Instantiated is asked first so that hiding does not reach for an
    // instance that was never made.
    auto hideWaiting = [] {
        if (WaitingCanvas::Instantiated())
            if (WaitingCanvas* w = WaitingCanvas::Instance()) w->Hide();
    };
    oc::IStoreReview& store = oc::Services::Instance().storeReview();

    struct Answer {
        bool done = false;
        oc::ReviewErrorCode error = oc::ReviewErrorCode::NoError;
        std::optional<oc::ReviewInfo> info;
    };
    // Shared with the store's callback, which may come after the routine has been stopped and its
    // frame is gone.
    auto request = std::make_shared<Answer>();
    store.RequestReviewFlow([request](oc::ReviewErrorCode error, std::optional<oc::ReviewInfo> info) {
        request->done = true;
        request->error = error;
        request->info = info;
    });
    // Named waits: g++ 12 destroys a co_await temporary twice, releasing its captures twice.
    const oc::WaitUntil requested([request] { return request->done; });
    co_await requested;
    // Success without review information counts as failure too and is logged as Unknown, since the
    // launch below dereferences it.
    if (request->error != oc::ReviewErrorCode::NoError || !request->info) {
        oc::Log::Info("{}", oc::ReviewErrorCodeName(request->error != oc::ReviewErrorCode::NoError
                                                        ? request->error
                                                        : oc::ReviewErrorCode::Unknown));
        hideWaiting();
        Hide();
        co_return;
    }
    reviewInfo_ = request->info;

    auto launch = std::make_shared<Answer>();
    oc::Services::Instance().storeReview().LaunchReviewFlow(*reviewInfo_, [launch](oc::ReviewErrorCode error) {
        launch->done = true;
        launch->error = error;
    });
    const oc::WaitUntil launched([launch] { return launch->done; });
    co_await launched;
    reviewInfo_.reset();
    // An error here is only logged: the pop-up closes the same way as after a completed review.
    if (launch->error != oc::ReviewErrorCode::NoError) oc::Log::Info("{}", oc::ReviewErrorCodeName(launch->error));
    hideWaiting();
    Hide();
}

}  // namespace Marlin
