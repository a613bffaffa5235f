/*
 * Decides when missions are offered and shows the state of the running one. QuestCooldown counts
 * currentQuestCD down and LoopReminder counts questRemindCD down; RemindQuestAvailability lights
 * up the button once the first has run out, and goes on to an automatic offer only when the second
 * has too and no other screen is open. Offer screens open through OpenQuestSelection, which clears
 * the highlight and restarts the cool-down routine. The visible information panel itself is the
 * sign that a line runs, and it holds back reminders and offers.
 */
#include "game/quests/QuestUIControl.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/ClickSound.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/ScreenManager.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestResultUI.h"
#include "game/quests/QuestSelectionUI.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvents.h"

OC_REGISTER_COMPONENT(QuestUIControl)

void QuestUIControl::DeclareFields(oc::Fields<QuestUIControl>& f) {
    f.Add("QuestButton", &QuestUIControl::QuestButton);
    f.Add("QuestBtnDisplay", &QuestUIControl::QuestBtnDisplay);
    f.Add("backBtn", &QuestUIControl::backBtn);
    f.Add("selectionUI", &QuestUIControl::selectionUI);
    f.Add("resultUI", &QuestUIControl::resultUI);
    f.Add("description", &QuestUIControl::description);
    f.Add("timer", &QuestUIControl::timer);
    f.Add("questNotification", &QuestUIControl::questNotification);
    f.Add("reminder", &QuestUIControl::reminder);
    f.Add("questBtnNormal", &QuestUIControl::questBtnNormal);
    f.Add("questBtnEmphasis", &QuestUIControl::questBtnEmphasis);
    f.Add("emphasisPointer", &QuestUIControl::emphasisPointer);
    f.Add("emphasisAnim", &QuestUIControl::emphasisAnim);
    f.Add("questCD", &QuestUIControl::questCD);
}

void QuestUIControl::OnCreate() {
    // The revive window closes the quest screens, and a player who gave up is reminded.
    if (ExtraStageManager* stage = ExtraStageManager::Instance()) {
        // The stage keeps these callbacks and may call them after this HUD is gone, so they hold a
        // Ref that is tested instead of a bare this.
        const oc::Ref<QuestUIControl> self(this);
        stage->closeQuestScreens = [self] {
            if (self) self->Close();
        };
        stage->remindQuests = [self] {
            if (self) self->RemindQuestAvailability();
        };
    }
}

void QuestUIControl::OnStart() {
    if (backBtn) backClick_ = backBtn->onClick.Subscribe([this] { OnBackButton(); });
    if (QuestButton) questClick_ = QuestButton->onClick.Subscribe([this] { OnQuestButton(); });
}

void QuestUIControl::OnDestroy() {
    if (backBtn) backBtn->onClick.Unsubscribe(backClick_);
    if (QuestButton) QuestButton->onClick.Unsubscribe(questClick_);
}

void QuestUIControl::OnBackButton() {
    ClickSound::PlayClick();
    rewardBoost = false;
    Close();
}

void QuestUIControl::OnQuestButton() {
    ClickSound::PlayClick();
    // New offers are drawn only on the first opening or once the cool-down is over. Pressed with
    // 12 seconds left, the button shows the same cards again.
    OpenQuestSelection(false, currentQuestCD <= 0 || firstOpenQuest, true);
}

void QuestUIControl::OnEnable() {
    SetQuestInfoState(false);
    hasShown = false;
    currentQuestCD = questCD;
    questRemindCD = kFirstRemindSeconds;
    StartRoutine(LoopReminder(), "LoopReminder");
    cooldown_ = StartRoutine(QuestCooldown(), "QuestCooldown");
}

void QuestUIControl::OnDisable() {
    // An offer still waiting for a free screen would otherwise open over a hidden HUD.
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->CancelPending(kAutoOfferName);
}

bool QuestUIControl::ExclusiveShowing() const { return !ScreenManager::Instance()->IsFree(); }

oc::Routine QuestUIControl::LoopReminder() {
    const oc::WaitSeconds oneSecond(1.0);
    for (;;) {
        // If the reminder is turned away, by the cool-down or a running line, the count stays at 0
        // and it is tried again every second.
        if (questRemindCD <= 0) RemindQuestAvailability();
        co_await oneSecond;
        // The count stands still while another screen is open.
        if (questRemindCD > 0 && !ExclusiveShowing()) --questRemindCD;
    }
}

oc::Routine QuestUIControl::QuestCooldown() {
    if (questNotification) questNotification->object().SetActive(false);
    const oc::WaitRealSeconds oneSecond(1.0);
    while (currentQuestCD > 0) {
        co_await oneSecond;
        --currentQuestCD;
    }
    if (questNotification) questNotification->object().SetActive(true);
    RemindQuestAvailability();
}

void QuestUIControl::RemindQuestAvailability() {
    // A reminder already showing means an automatic offer is on its way, so a second one is not
    // started.
    if (currentQuestCD > 0 || (reminder && reminder->activeSelf()) || IsQuestInfoShowing()) return;
    if (emphasisAnim) emphasisAnim->Restart();
    if (QuestBtnDisplay) QuestBtnDisplay->sprite = questBtnEmphasis;
    if (questNotification) questNotification->object().SetActive(true);
    if (!ExclusiveShowing() && questRemindCD <= 0) {
        if (reminder) reminder->SetActive(true);
        StartRoutine(WaitShowQuestSelection(), "WaitShowQuestSelection");
    }
    // Also set when only the highlight was shown: a cool-down that ends with 15 seconds left on
    // this count raises it to 60.
    questRemindCD = kRemindSeconds;
}

oc::Routine QuestUIControl::WaitShowQuestSelection() {
    co_await oc::WaitSeconds(kAutoOfferDelay);
    const oc::Ref<QuestUIControl> self(this);
    // The name lets OnDisable cancel the wait. The screens may become free much later, so the Ref
    // and AutoOffer's own check test the situation again.
    ScreenManager::Instance()->WhenFree(kAutoOfferName, [self] {
        if (self) self->AutoOffer();
    });
}

void QuestUIControl::AutoOffer() {
    // A line started meanwhile (the player chose one, or the arrival's race): nothing to offer.
    if (IsQuestInfoShowing()) return;
    // Automatic offers take turns: the first opens the screen, the next starts a free line without
    // asking, the one after opens the screen again.
    if (hasShown) {
        if (QuestManager* manager = QuestManager::Instance()) manager->StartQuestLine(manager->GetFreeQuest(true));
        // The direct start does not go through OpenQuestSelection, which would have cleared the
        // highlight.
        StopHighlight();
    } else {
        OpenQuestSelection(false, true, true);
    }
    hasShown = !hasShown;
}

void QuestUIControl::OpenQuestSelection(bool singleOption, bool reset, bool canDecline) {
    if (backBtn) backBtn->object().SetActive(canDecline);
    Analytics::LogEventByName(AnalyticsEvents::kOpenQuest);
    firstOpenQuest = false;
    StopHighlight();
    if (selectionUI) selectionUI->Activate(rewardBoost, singleOption, reset);
    if (reset) currentQuestCD = questCD;
    // Two routines running together would take two off the count each second. Without reset the
    // new routine carries on from the seconds left, so reopening at 12 goes on from 12.
    StopRoutine(cooldown_);
    cooldown_ = StartRoutine(QuestCooldown(), "QuestCooldown");
}

void QuestUIControl::Close() {
    if (selectionUI) selectionUI->object().SetActive(false);
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(QuestSelectionUI::kScreenName);
}

// Undoes what RemindQuestAvailability turned on. Hiding the reminder also matters to the logic, as
// that method returns early while it is active.
void QuestUIControl::StopHighlight() {
    if (emphasisAnim) emphasisAnim->Rewind();
    if (emphasisPointer) emphasisPointer->SetActive(false);
    if (QuestBtnDisplay) QuestBtnDisplay->sprite = questBtnNormal;
    if (reminder) reminder->SetActive(false);
    if (questNotification) questNotification->object().SetActive(false);
}

void QuestUIControl::SetQuestInfoState(bool active) {
    if (!timer) return;
    // Only the panel is switched, not the timer label, and IsQuestInfoShowing reads the same
    // object back.
    if (oc::Transform* panel = timer->transform().parent()) panel->object().SetActive(active);
}

bool QuestUIControl::IsQuestInfoShowing() const {
    if (!timer) return false;
    const oc::Transform* panel = timer->transform().parent();
    return panel && panel->object().activeSelf();
}

std::string QuestUIControl::FormatTime(float seconds) {
    // Fractions are cut off and negative time counts as 0: 59.9 gives "00:59", and 3725 gives
    // "02:05", since 62 minutes wrap to 2.
    const int total = seconds > 0 ? static_cast<int>(seconds) : 0;
    return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

void QuestUIControl::UpdateTimer(float seconds) {
    if (timer) timer->SetText(FormatTime(seconds));
}

void QuestUIControl::UpdateDescription(const std::string& target) {
    if (description) description->SetText(target);
}
