#pragma once
// The quest HUD: the quest button that opens the offer screen, the panel with the running
// line's timer and step description, the highlight, badge and reminder that say a new
// mission is waiting, the cool-down between fresh offers and the automatic offers.
//
// Timing: the cool-down counts real seconds (it runs on while an offer screen pauses play);
// the reminder and the automatic offer count game seconds. Enabling the HUD (the HUD root
// shows the in-game UI) starts both afresh.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
class Image;
class Label;
class Sprite;
class TweenAnimation;
}  // namespace oc
class QuestSelectionUI;
class QuestResultUI;

class QuestUIControl : public oc::Component {
    OC_COMPONENT(QuestUIControl)
public:
    // Game seconds before the first reminder, and between reminders.
    static constexpr int kFirstRemindSeconds = 35;
    static constexpr int kRemindSeconds = 60;
    // Game seconds from a reminder to its automatic offer.
    static constexpr double kAutoOfferDelay = 5.5;
    // The automatic offer while it waits for a free screen.
    static constexpr const char* kAutoOfferName = "QuestAutoOffer";

    oc::Ref<oc::Button> QuestButton;
    oc::Ref<oc::Image> QuestBtnDisplay;
    oc::Ref<oc::Button> backBtn;
    oc::Ref<QuestSelectionUI> selectionUI;
    oc::Ref<QuestResultUI> resultUI;
    oc::Ref<oc::Label> description;
    // The countdown; its parent object is the quest information panel.
    oc::Ref<oc::Label> timer;
    oc::Ref<oc::Image> questNotification;
    oc::Ref<oc::Object> reminder;
    oc::Sprite* questBtnNormal = nullptr;
    oc::Sprite* questBtnEmphasis = nullptr;
    oc::Ref<oc::Object> emphasisPointer;
    oc::Ref<oc::TweenAnimation> emphasisAnim;
    // The next offers are both premium and free to accept.
    bool rewardBoost = false;
    // The last automatic offer opened the screen, so the next one starts a line directly.
    bool hasShown = false;
    int questCD = 20;        // real seconds between fresh offers
    int currentQuestCD = 0;  // real seconds left
    int questRemindCD = 0;   // game seconds until the reminder may show
    bool firstOpenQuest = true;

    static void DeclareFields(oc::Fields<QuestUIControl>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    // A hidden quest HUD offers nothing.
    void OnDisable() override;
    void OnDestroy() override;

    void OpenQuestSelection(bool singleOption, bool reset, bool canDecline);
    // Hides the offer screen and resumes play.
    void Close();
    void StopHighlight();
    void RemindQuestAvailability();
    void SetQuestInfoState(bool active);
    // Whether the quest information panel shows (a line runs).
    bool IsQuestInfoShowing() const;
    // "mm:ss" of whole seconds; hours are not shown.
    void UpdateTimer(float seconds);
    void UpdateDescription(const std::string& target);
    static std::string FormatTime(float seconds);

    oc::Routine LoopReminder();
    oc::Routine QuestCooldown();
    oc::Routine WaitShowQuestSelection();
    // The automatic offer itself, once the screens are free.
    void AutoOffer();

private:
    void OnQuestButton();
    void OnBackButton();
    // Something else is on screen (or the player is down): reminders and offers wait.
    bool ExclusiveShowing() const;
    oc::RoutineHandle cooldown_;
    oc::EventToken questClick_ = 0, backClick_ = 0;
};
