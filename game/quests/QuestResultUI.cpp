/*
 * Runs the end-of-mission screen as a chain of callbacks. Active stores the two amounts, picks
 * picture and sound from them and opens the screen; then each animation's onComplete calls the
 * method that shows the next stage, and ShowReward starts WaitClose, which pays, saves and closes.
 * The outcome is not stored: success() reads it from moneyReward and gemReward, so both must be
 * set before any stage runs. closing_ is cleared by Active and set by ShowReward, and stops the
 * chain from going round again.
 */
#include "game/quests/QuestResultUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Singletons.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/core/GlobalAudioManager.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestUIControl.h"
#include "game/services/MarlinAdManager.h"

OC_REGISTER_COMPONENT(QuestResultUI)

void QuestResultUI::DeclareFields(oc::Fields<QuestResultUI>& f) {
    f.Add("completeDisplay", &QuestResultUI::completeDisplay);
    f.Add("failDisplay", &QuestResultUI::failDisplay);
    f.Add("resultDisplay", &QuestResultUI::resultDisplay);
    f.Add("backgroundAnim", &QuestResultUI::backgroundAnim);
    f.Add("titleAnim", &QuestResultUI::titleAnim);
    f.Add("resultAnim", &QuestResultUI::resultAnim);
    f.Add("rewardAnim", &QuestResultUI::rewardAnim);
    f.Add("moneyDisplay", &QuestResultUI::moneyDisplay);
    f.Add("gemDisplay", &QuestResultUI::gemDisplay);
    f.Add("audioSource", &QuestResultUI::audioSource);
    f.Add("questCompletedAudio", &QuestResultUI::questCompletedAudio);
    f.Add("questCompleteLoop", &QuestResultUI::questCompleteLoop);
    f.Add("questFailedLoop", &QuestResultUI::questFailedLoop);
}

namespace {

void Show(const oc::Component* c, bool on) {
    if (c) c->object().SetActive(on);
}

}  // namespace

// The tokens are kept because a lambda subscription can only be taken back by its token in
// OnDestroy. The object hides itself last, so it waits unseen until Active.
void QuestResultUI::OnCreate() {
    if (backgroundAnim) backgroundDone_ = backgroundAnim->onComplete.Subscribe([this] { OnBackgroundDone(); });
    if (titleAnim) titleDone_ = titleAnim->onComplete.Subscribe([this] { OnTitleDone(); });
    if (resultAnim) resultDone_ = resultAnim->onComplete.Subscribe([this] { ShowReward(); });
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->NewPrefValue.Subscribe(this, &QuestResultUI::PrefChanged);
        prefSubscribed_ = true;
    }
    object().SetActive(false);
}

void QuestResultUI::OnDestroy() {
    if (backgroundAnim) backgroundAnim->onComplete.Unsubscribe(backgroundDone_);
    if (titleAnim) titleAnim->onComplete.Unsubscribe(titleDone_);
    if (resultAnim) resultAnim->onComplete.Unsubscribe(resultDone_);
    // At shutdown the profile may go before this screen, so its existence is checked before
    // Instance() is called.
    if (prefSubscribed_ && oc::TemplateSingleton<ExtraDataManager>::HaveInstance())
        ExtraDataManager::Instance()->NewPrefValue.Unsubscribe(this, &QuestResultUI::PrefChanged);
}

void QuestResultUI::PrefChanged(const std::string& name, int value) {
    if (name == "SFX" && audioSource) audioSource->mute = value == 0;
}

void QuestResultUI::Active(int money, int gems) {
    moneyReward = money;
    gemReward = gems;
    // Left over from the previous result, a set closing_ would stop the chain at the background
    // stage.
    closing_ = false;
    oc::AudioClip* loop = nullptr;
    // Active(500, 0) and Active(0, 2) are successes, Active(0, 0) is a failure.
    if (success()) {
        if (resultDisplay) resultDisplay->sprite = completeDisplay;
        if (questCompletedAudio)
            if (GlobalAudioManager* audio = GlobalAudioManager::Instance()) audio->PlaySound(questCompletedAudio);
        loop = questCompleteLoop;
    } else {
        if (resultDisplay) resultDisplay->sprite = failDisplay;
        loop = questFailedLoop;
    }
    // The later stages may still be showing from the last result, so they are hidden before the
    // screen appears; the chain turns them on one by one.
    Show(titleAnim.get(), false);
    Show(resultAnim.get(), false);
    Show(rewardAnim.get(), false);
    object().SetActive(true);
    // It closes by itself (real time): no answer to give, and nothing opens over it.
    ScreenManager::Instance()->Open({kScreenName, &object(), false, {}});
    if (audioSource) {
        audioSource->clip = loop;
        audioSource->Play();
    }
    if (QuestManager* manager = QuestManager::Instance()) manager->showGroundGuide = false;
    // The background animation plays as the screen shows; without one the chain goes on now.
    if (!backgroundAnim) OnBackgroundDone();
}

void QuestResultUI::OnBackgroundDone() {
    // Played backwards at closing, the background reports again: that is no new result.
    if (closing_ || !object().activeInHierarchy()) return;
    Show(titleAnim.get(), true);
    // With no title animation nothing would report back, so the next stage is called directly;
    // OnTitleDone does the same for the result.
    if (!titleAnim) OnTitleDone();
}

void QuestResultUI::OnTitleDone() {
    if (closing_) return;
    Show(resultAnim.get(), true);
    if (!resultAnim) ShowReward();
}

void QuestResultUI::ShowReward() {
    if (closing_) return;
    // Set before the payout starts, so a second report from the result animation returns above and
    // cannot pay twice.
    closing_ = true;
    if (success()) {
        if (moneyDisplay) moneyDisplay->SetText(std::to_string(moneyReward));
        if (gemDisplay) {
            // The whole gem group is switched, icon included; a label without a parent switches
            // only itself. With 500 money and 0 gems the money reads "500" and the gem group is
            // hidden.
            oc::Transform* holder = gemDisplay->transform().parent();
            oc::Object& shown = holder ? holder->object() : gemDisplay->object();
            shown.SetActive(gemReward > 0);
            if (gemReward > 0) gemDisplay->SetText(std::to_string(gemReward));
        }
        Show(rewardAnim.get(), true);
    }
    StartRoutine(WaitClose(), "WaitClose");
    // Active opened the same name with false in this place. True pauses play, which is why
    // WaitClose counts real seconds.
    ScreenManager::Instance()->Open({kScreenName, &object(), true, {}});
}

oc::Routine QuestResultUI::WaitClose() {
    // Paid and saved before the first wait, so leaving the game during the closing seconds does
    // not lose the reward.
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) {
        profile->AddMoney(moneyReward, CurrencyCause::MissionReward);
        profile->AddGem(gemReward, CurrencyCause::MissionReward);
        profile->SaveGame();
    }
    co_await oc::WaitRealSeconds(kCloseDelay);
    // The reverse run has kHideDelay to finish before the screen is hidden: 1.5 + 0.5 makes two
    // seconds in all.
    if (backgroundAnim) backgroundAnim->PlayBackwards();
    if (QuestUIControl* hud = GetComponentInParent<QuestUIControl>(true)) hud->RemindQuestAvailability();
    co_await oc::WaitRealSeconds(kHideDelay);
    ScreenManager::Instance()->Close(kScreenName);
    Marlin::MarlinAdManager::ShowInterstitial(kInterstitialPlacement);
    object().SetActive(false);
}
