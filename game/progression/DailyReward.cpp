/*
 * Works out at creation which day of the cycle is due and whether it was already claimed, from a
 * date and an index kept in Prefs. OnCreate fills the slots from that state and OnStart may open
 * the panel by itself. Claim records the day, pays it through PaySlot and locks the buttons; a
 * video claim pays through PaySlot a second time from the ad's callback. rewardIndex stays on the
 * claimed day until a later OnCreate advances it.
 */
#include "game/progression/DailyReward.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/WallClock.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/MainMenu.h"
#include "game/progression/DailyRewardItem.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(DailyReward)

void DailyReward::DeclareFields(oc::Fields<DailyReward>& f) {
    f.Add("dailyRewardContents", &DailyReward::dailyRewardContents);
    f.Add("dailyRewardSlots", &DailyReward::dailyRewardSlots);
    f.Add("claimBtn", &DailyReward::claimBtn);
    f.Add("claimAdsBtn", &DailyReward::claimAdsBtn);
    f.Add("openBtn", &DailyReward::openBtn);
    f.Add("closeBtn", &DailyReward::closeBtn);
    f.Add("reminder", &DailyReward::reminder);
    f.Add("anim", &DailyReward::anim);
    f.Add("adsClaimBtnAnim", &DailyReward::adsClaimBtnAnim);
}

void DailyReward::OnCreate() {
    const oc::Ref<DailyReward> self(this);
    // The actions capture nothing, so they convert to plain function pointers; the Ref held by the
    // handler guards against a click after this component is gone.
    auto wire = [&](oc::Ref<oc::Button>& b, void (*act)(DailyReward&)) {
        if (!b) return;
        b->onClick.Subscribe([self, act] {
            ClickSound::PlayClick();
            if (self) act(*self);
        });
    };
    wire(openBtn, [](DailyReward& d) { d.Open(); });
    wire(closeBtn, [](DailyReward& d) { d.Close(); });
    wire(claimBtn, [](DailyReward& d) { d.Claim(1); });
    wire(claimAdsBtn, [](DailyReward& d) { d.Claim(2); });

    oc::Prefs& prefs = engine().prefs();
    // The default of -1 means no day was claimed yet: advancing it below gives (6 + 1) % 7 = 0,
    // the first day. A stored 6 wraps to 0 in the same way.
    rewardIndex = prefs.GetInt(kIndexKey, -1);
    // A stored date that does not read back counts as a past day.
    claimedToday_ = false;
    if (prefs.HasKey(kDateKey))
        if (auto last = oc::CivilDate::ParseShortDate(prefs.GetString(kDateKey))) {
            const auto today = engine().time().wallClock().Today();
            // The same day gives 0 and counts as claimed, and so does a stored date in the future,
            // so turning the clock back does not open another claim. A gap of 1 or of 5 days both
            // count as unclaimed and move the cycle by one.
            claimedToday_ = today.DayNumber() - last->DayNumber() < 1;
        }
    if (claimedToday_) {
        SetClaimButtons(false);
        if (reminder) reminder->object().SetActive(false);
    } else {
        // Reduced first, so that a stored index at the top of the int range does not overflow.
        rewardIndex = ((rewardIndex % kDays + kDays) % kDays + 1) % kDays;
        SetClaimButtons(true);
        if (reminder) reminder->object().SetActive(true);
    }
    // A stored index outside the cycle (a hand-edited store) starts the cycle again.
    if (rewardIndex < 0 || rewardIndex >= kDays) rewardIndex = 0;

    for (int j = 0; j < kDays; ++j) {
        if (j >= static_cast<int>(dailyRewardSlots.size()) || !dailyRewardSlots[j]) continue;
        DailyRewardItem& slot = *dailyRewardSlots[j];
        slot.Show(j < static_cast<int>(dailyRewardContents.size()) ? dailyRewardContents[j] : DailyRewardContent{});
        // With rewardIndex 2, slots 0 and 1 show as reached and claimed, slot 2 as reached and
        // claimed only if today's claim is done, and slots 3 to 6 as neither.
        if (j < rewardIndex) slot.SetState(true, true);
        else if (j == rewardIndex) slot.SetState(true, claimedToday_);
        else slot.SetState(false, false);
    }
}

void DailyReward::OnStart() {
    if (!claimedToday_ && engine().prefs().HasKey(kFirstTimeOpenKey)) Open();
}

void DailyReward::SetClaimButtons(bool enabled) {
    if (claimBtn) claimBtn->interactable = enabled;
    if (claimAdsBtn) claimAdsBtn->interactable = enabled;
}

void DailyReward::Open() {
    if (adsClaimBtnAnim) {
        // The button's tween runs only while the video claim can be pressed; otherwise it is held
        // at its start.
        if (claimAdsBtn && claimAdsBtn->interactable) adsClaimBtnAnim->Restart();
        else {
            adsClaimBtnAnim->Rewind();
            adsClaimBtnAnim->Pause();
        }
    }
    if (MainMenu* menu = MainMenu::Instance()) menu->ClosePopUp();
    if (anim) anim->Restart();
}

void DailyReward::Close() {
    if (anim) anim->PlayBackwards();
}

void DailyReward::PaySlot() {
    ExtraDataManager* profile = ExtraDataManager::Instance();
    if (!profile) return;
    // Reads rewardIndex when called. Claim does not move it, so the video's second payment is for
    // the same day as the first. A day without content pays 0 of both.
    const DailyRewardContent c =
        rewardIndex < static_cast<int>(dailyRewardContents.size()) ? dailyRewardContents[rewardIndex] : DailyRewardContent{};
    profile->AddMoney(c.moneyAmount, CurrencyCause::DailyReward);
    profile->AddGem(c.gemAmount, CurrencyCause::DailyReward);
}

void DailyReward::Claim(int multiplier) {
    // Both buttons are disabled once the day is claimed; a click that still arrives (code,
    // a stale press) must not pay the day again.
    if (claimedToday_) return;
    claimedToday_ = true;
    // The day is marked claimed on disk before it is paid: a crash in between loses the day's
    // reward at worst, never pays it twice.
    oc::Prefs& prefs = engine().prefs();
    prefs.SetString(kDateKey, engine().time().wallClock().Today().ShortDateText());
    // Stores the day being claimed, not the next one; the step forward is made when the menu is
    // created on a later day.
    prefs.SetInt(kIndexKey, rewardIndex);
    prefs.Save();
    // The video only adds a second payment. A day worth 100 pays 100 at once through the call
    // below and 100 more if the video pays; if it does not, the day still counts as claimed. Any
    // multiplier above 1 has this same effect, so 3 would not triple the day.
    if (multiplier > 1)
        Marlin::MarlinAdManager::ShowAdsReward(
            [self = oc::Ref<DailyReward>(this)](int r) {
                if (!self || r == 0) return;
                self->PaySlot();
                // The callback saves for itself because it may run after the save at the end of
                // Claim.
                if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
            },
            kDoublePlacement, true);
    PaySlot();
    if (rewardIndex < static_cast<int>(dailyRewardSlots.size()) && dailyRewardSlots[rewardIndex])
        dailyRewardSlots[rewardIndex]->SetState(true, true);
    SetClaimButtons(false);
    if (reminder) reminder->object().SetActive(false);
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->SaveGame();
    if (adsClaimBtnAnim) {
        adsClaimBtnAnim->Rewind();
        adsClaimBtnAnim->Pause();
    }
    if (anim) anim->PlayBackwards();
}
