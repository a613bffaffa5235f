/*
 * Draws random offers into the option items and shows them as a screen that pauses play. A request
 * goes from Show through the ScreenManager's wait to ShowNow, which checks visibility and the
 * interval, draws, and starts the delayed reveal of the cancel button. Both draws use positions_
 * as scratch space, so they have to run one after the other. A paid character offer ends in Close,
 * while Cancel also honours the showAds flag kept from the latest showing.
 */
#include "game/progression/CharacterTrialUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/progression/CharacterTrialItem.h"
#include "game/progression/UnlockRule.h"
#include "game/progression/WeaponTrialItem.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(CharacterTrialUI)

void CharacterTrialUI::DeclareFields(oc::Fields<CharacterTrialUI>& f) {
    f.Add("trialOptions", &CharacterTrialUI::trialOptions);
    f.Add("weaponTrialOptions", &CharacterTrialUI::weaponTrialOptions);
    f.Add("weaponOptions", &CharacterTrialUI::weaponOptions);
    f.Add("cancelBtn", &CharacterTrialUI::cancelBtn);
    f.Add("selectionUI", &CharacterTrialUI::selectionUI);
    f.Add("closeBtnAnim", &CharacterTrialUI::closeBtnAnim);
}

void CharacterTrialUI::OnCreate() {
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) {
        oc::Ref<CharacterTrialUI> self = this;
        stage->showCharacterTrial = [self](bool ads) {
            if (self) self->Show(ads);
        };
    }
}

void CharacterTrialUI::OnDestroy() {
    // Only Cancel is bound to this object; the click-sound handler captures nothing, so it may
    // stay subscribed.
    if (cancelBtn) cancelBtn->onClick.Unsubscribe(this, &CharacterTrialUI::Cancel);
}

void CharacterTrialUI::OnStart() {
    // The draws' lists are kept between showings: a showing allocates nothing for them.
    if (ExtraResourceManager::HaveInstance())
        drawnModels_.reserve(ExtraResourceManager::Instance()->characterModels.size());
    // Sized for the larger of the two lists, because the character draw and the weapon draw both
    // fill positions_.
    positions_.reserve(std::max(drawnModels_.capacity(), weaponOptions.size()));
    if (cancelBtn) {
        cancelBtn->onClick.Subscribe([] { ClickSound::PlayClick(); });
        cancelBtn->onClick.Subscribe(this, &CharacterTrialUI::Cancel);
    }
    if (engine().prefs().HasKey(kFirstTimeKey)) {
        StartRoutine(ShowAtEndOfFrame());
    } else {
        // The very first stage start offers nothing.
        engine().prefs().SetInt(kFirstTimeKey, 1);
        if (selectionUI) selectionUI->SetActive(false);
    }
}

oc::Routine CharacterTrialUI::ShowAtEndOfFrame() {
    co_await oc::EndOfFrame();
    Show(false);
}

bool CharacterTrialUI::isShowing() const { return selectionUI && selectionUI->activeSelf(); }

void CharacterTrialUI::Show(bool ads) {
    // Every caller offers it unasked (stage start, revive, ad break): it waits its turn.
    const oc::Ref<CharacterTrialUI> self(this);
    ScreenManager::Instance()->WhenFree(kScreenName, [self, ads] {
        if (self) self->ShowNow(ads);
    });
}

void CharacterTrialUI::ShowNow(bool ads) {
    // A hidden trial screen must not pause the stage behind the player's back.
    if (!object().activeInHierarchy()) return;
    const double now = engine().time().time();
    // A showing at 20 s blocks a request at 27.5 s and lets one at 28 s through. The initial
    // lastShown of -100 lets the first request pass. A request dropped here changes neither
    // lastShown nor showAds, so it cannot lengthen the wait or alter what a cancel does.
    if (now - lastShown < kMinInterval) return;
    lastShown = now;
    showAds = ads;
    DrawCharacters();
    DrawWeapons();
    if (selectionUI) selectionUI->SetActive(true);
    // A reveal left over from an earlier showing would bring the cancel button in too early for
    // this one.
    StopRoutine(reveal_);
    reveal_ = StartRoutine(RevealCancel());
    ScreenManager* screens = ScreenManager::Instance();
    ScreenManager::Screen screen{kScreenName, selectionUI, true, screens->AnswerList({{"cancel", cancelBtn}})};
    for (const auto& item : trialOptions)
        if (item) screen.answers.push_back({"character", item->selectBtn});
    for (const auto& item : weaponTrialOptions)
        if (item) screen.answers.push_back({"weapon", item->selectBtn});
    screens->Open(std::move(screen));
}

void CharacterTrialUI::DrawCharacters() {
    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!registry || !profile) return;
    std::vector<CharacterModelInfo*>& all = drawnModels_;
    all.clear();
    for (const auto& [id, model] : registry->characterModels) all.push_back(model);
    std::vector<int>& positions = positions_;
    positions.clear();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) positions.push_back(i);
    for (auto& item : trialOptions) {
        if (!item) continue;
        // Draw until a locked character comes up; once the list is down to one position the
        // last one drawn is offered even if the player owns it.
        CharacterModelInfo* looked = nullptr;
        // The items share positions, so no character is offered twice in a showing. With four
        // characters, all owned, the first item draws until one position is left (4, 3, 2, 1) and
        // offers its third draw; a second item then gets the remaining one.
        while (!positions.empty()) {
            const int at = engine().random().Range(0, static_cast<int>(positions.size()));
            looked = all[static_cast<std::size_t>(positions[static_cast<std::size_t>(at)])];
            positions.erase(positions.begin() + at);
            if (!UnlockRule::IsUnlocked(profile->GetUnlockStatus(looked->itemInfo.ID), looked->itemInfo.cost)) break;
            if (positions.size() <= 1) break;
        }
        // Nothing was drawn when earlier items used up the list; the item then keeps the model of
        // its previous showing.
        if (looked) item->SetUp(*looked);
    }
}

void CharacterTrialUI::DrawWeapons() {
    std::vector<int>& positions = positions_;
    positions.clear();
    for (int i = 0; i < static_cast<int>(weaponOptions.size()); ++i) positions.push_back(i);
    for (auto& item : weaponTrialOptions) {
        // Weapons are drawn without an ownership check. When there are fewer weapons than items,
        // the items left over keep their earlier offer.
        if (!item || positions.empty()) continue;
        const int at = engine().random().Range(0, static_cast<int>(positions.size()));
        item->SetUp(weaponOptions[static_cast<std::size_t>(positions[static_cast<std::size_t>(at)])]);
        positions.erase(positions.begin() + at);
    }
}

oc::Routine CharacterTrialUI::RevealCancel() {
    if (closeBtnAnim) closeBtnAnim->Rewind();
    // Counted in real time because the open screen pauses play, and a wait on game time could
    // stall with it.
    co_await oc::WaitRealSeconds(kCancelDelay);
    if (closeBtnAnim) closeBtnAnim->PlayForward();
}

void CharacterTrialUI::Close() {
    if (selectionUI) selectionUI->SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

void CharacterTrialUI::Cancel() {
    Close();
    // Asked for here and not in Close, so a player who has just watched a rewarded video for a
    // character is not shown an interstitial on top.
    if (showAds) Marlin::MarlinAdManager::ShowInterstitial(kInterPlacement);
}
