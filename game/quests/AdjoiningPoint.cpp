/*
 * Takes gems for a locked gate in instalments, then sends the player to another scene. OnStart
 * restores the paid amount from the profile and sets isContinuous from it, which decides whether
 * Active pays or travels. Each payment updates the purse, the profile and the rolling label; the
 * one that completes the price starts WaitTween, which clears isContinuous after the roll, so the
 * gate begins to travel a moment after it is fully paid.
 */
#include "game/quests/AdjoiningPoint.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/OpenCloseAnim.h"
#include "game/population/LawEnforcer.h"

OC_REGISTER_COMPONENT(AdjoiningPoint)

void AdjoiningPoint::DeclareFields(oc::Fields<AdjoiningPoint>& f) {
    f.AddBase<EventPointBase>();
    f.Add("lockedDisplay", &AdjoiningPoint::lockedDisplay);
    f.Add("travelDisplay", &AdjoiningPoint::travelDisplay);
    f.Add("unlockAmount", &AdjoiningPoint::unlockAmount);
    f.Add("mapName", &AdjoiningPoint::mapName);
    f.Add("destinationID", &AdjoiningPoint::destinationID);
    f.Add("currencyAmountDisplay", &AdjoiningPoint::currencyAmountDisplay);
}

void AdjoiningPoint::OnStart() {
    currentMap = engine().scenes().activeSceneName();
    if (unlockAmount < kInstalments)
        oc::Log::Warning("adjoining point {} to {}: price {} is below {} gems; it opens one gem at a time",
                         object().name(), mapName, unlockAmount, kInstalments);
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // A price lowered after payments were made counts as paid.
    currentAmount = profile ? std::min(profile->GetAdjoinPointCurrency({currentMap, mapName}), std::max(unlockAmount, 0))
                            : 0;
    const bool open = currentAmount >= unlockAmount;
    isContinuous = !open;
    infoPanel = open ? travelDisplay : lockedDisplay;
    if (lockedDisplay) lockedDisplay->Close();
    if (travelDisplay) travelDisplay->Close();
    lastDisplayAmount = std::max(unlockAmount - currentAmount, 0);
    ShowAmount();
}

// A price of 200 gives 200 / 20 = 10 gems a time; 50 gives 2, so 25 payments. The second bound
// trims the last payment to what is left and yields 0 once paid.
int AdjoiningPoint::Instalment() const {
    return std::min(std::max(unlockAmount / kInstalments, 1), std::max(unlockAmount - currentAmount, 0));
}

void AdjoiningPoint::Active() {
    if (Unlocked()) Travel();
    else Pay();
}

void AdjoiningPoint::Pay() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    const int instalment = Instalment();
    // Also stops triggers between full payment and the end of WaitTween: isContinuous is still set
    // then, but the instalment is 0.
    if (!profile || instalment <= 0) return;
    const int gems = profile->Gem();
    if (gems <= 0) return;  // nothing to give: the point keeps triggering without effect
    const int paid = std::min(gems, instalment);
    currentAmount += paid;
    profile->SetGem(gems - paid, CurrencyCause::Travel);

    // The shown remainder rolls down to the true one; every step of the roll is shown.
    const int remainder = unlockAmount - currentAmount;
    // The old roll is stopped so that two never write lastDisplayAmount. The new one starts from
    // the number on show: a second payment of 10 made at 195 rolls on from there to 180.
    roll_.Kill();
    roll_ = oc::Tweens::To<int>([this] { return lastDisplayAmount; },
                                [this](const int& v) {
                                    lastDisplayAmount = v;
                                    ShowAmount();
                                },
                                remainder, kRollSeconds, this);
    ShowAmount();
    profile->SetAdjoinPointCurrency({currentMap, mapName}, currentAmount);

    if (currentAmount >= unlockAmount && !waitCoroutine) {
        waitCoroutine = true;
        StartRoutine(WaitTween());
    }
}

oc::Routine AdjoiningPoint::WaitTween() {
    co_await oc::WaitSeconds(kRollSeconds);
    isContinuous = false;
    if (infoPanel) infoPanel->Close();
    infoPanel = travelDisplay;
    // With activating unset the travel panel stays closed, and infoPanel merely refers to it.
    if (infoPanel && activating) infoPanel->Open();
}

void AdjoiningPoint::Travel() {
    ExtraStageManager* stage = ExtraStageManager::Instance();
    // Checked before the profile is touched, so a refused trip leaves no hand-over behind.
    if (mapName.empty() || !engine().scenes().HasScene(mapName) || !stage) {
        oc::Log::Warning("adjoining point {}: cannot travel to \"{}\" ({})", object().name(), mapName,
                         stage ? "no such scene" : "no stage manager");
        return;
    }
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (profile) {
        profile->SaveGame();
        profile->adjoinDestinationID = destinationID;
        const LawEnforcer* law = LawEnforcer::Instance();
        // The gauge must exceed 300 to be carried; exactly 300 is stored as -1, as is the lack of
        // a law enforcer.
        profile->arrestGauge = law && law->ArrestGauge() > kCarriedArrestGauge ? law->ArrestGauge() : -1;
    }
    stage->LoadStage(mapName);
}

void AdjoiningPoint::ShowAmount() {
    if (currencyAmountDisplay) currencyAmountDisplay->SetText(std::to_string(lastDisplayAmount));
}
