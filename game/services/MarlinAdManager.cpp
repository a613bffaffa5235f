/*
 * Puts the pacing timer and the player's messages around the calls to AdManager, so callers deal
 * with neither.
 */
#include "game/services/MarlinAdManager.h"

#include "game/services/AdManager.h"
#include "game/services/AdsUIControl.h"
#include "game/core/PopupDialogCanvas.h"
#include "game/services/RewardAdStatus.h"

namespace Marlin {

using KestrelTeam::Sdk::Services::Ads::AdManager;

namespace {
void Tell(const char* text) {
    if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(text);
}
}  // namespace

int MarlinAdManager::ShowAdsReward(std::function<void(int)> onRewarded, const std::string& placement, bool isAutoLog) {
    // Starting from this value makes a missing ad manager count as no video, so the player is told
    // and the callback is dropped uncalled.
    int status = static_cast<int>(RewardAdStatus::NoVideoNoInterstitialReward);
    if (AdManager* ads = AdManager::Instance()) status = ads->ShowAdsReward(std::move(onRewarded), placement, isAutoLog);
    if (AdsUIControl* pacing = AdsUIControl::Instance()) pacing->ResetTimer(true);
    // Only the two outcomes that showed nothing, 3 and 0, bring a message; 1 and 2 mean an ad
    // started.
    if (status == static_cast<int>(RewardAdStatus::NoVideoNoInterstitialReward)) Tell(kNoVideo);
    else if (status == static_cast<int>(RewardAdStatus::NoInternet)) Tell(kNoInternet);
    return status;
}

void MarlinAdManager::ShowInterstitial(const std::string& placement) {
    if (AdsUIControl* pacing = AdsUIControl::Instance()) pacing->ResetTimer(true);
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial(placement, 1);
}

}  // namespace Marlin
