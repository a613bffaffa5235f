#pragma once
// The one owner of what is on screen in a scene: every pop-up, offer, window and tutorial
// spotlight opens through it.
//
// Modal screens. Open() puts a screen on top: the ones below it stop taking input (their
// buttons ignore clicks) until it closes, and the spotlight ends. A screen that pauses holds
// a pause reason named after it on the stage (StagePause) for exactly as long as it is open.
// A screen whose root goes inactive by any path counts as closed at the end of that frame,
// so a pause can never outlive its screen. Every screen names its answers: the buttons that
// close it or move on. The top screen is always answerable: one without an answer that can
// be pressed is a fault the runner reports.
//
// Spotlights. Spotlight() lifts a button that can be pressed now onto the focus canvas
// (UIFocusUtility); a tap anywhere, a press of the button, or kSpotlightSeconds of real time
// end it. It is refused while a modal screen is up, the player is dead, or the button cannot
// be pressed (hidden, not interactable, or under a group that ignores clicks).
//
// Automatic openings (quest offers and reminders, the rating pop-up, the character trial,
// the ad break, the low-health offer, tutorials) never open over something else: they ask
// IsFree(), or queue with WhenFree(), which runs their opening in the first frame that is
// free. Each feature then applies its own rule (drop the offer, re-time it) inside that call.
//
// Reached as ScreenManager::Instance(); created in the current scene on first use.
//
//   screens->Open({"CharacterTrial", popupObject, true, {{"cancel", cancelBtn}, {"character", btn}}});
//   screens->Close("CharacterTrial");
//   if (auto top = screens->Top()) for (auto& a : top->answers) ... a.button ...

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace oc {
class Button;
class CanvasGroup;
class Object;
}  // namespace oc
class IFocusHighlight;

class ScreenManager : public oc::Component {
    OC_COMPONENT(ScreenManager)
public:
    // Seconds of real time after which a spotlight ends by itself.
    static constexpr double kSpotlightSeconds = 4.0;
    // Room for the tutorials' spotlight names ("FirstDriveTutorial"), so naming one copies
    // into the kept name.
    static constexpr std::size_t kSpotlightNameRoom = 32;
    // Answer lists kept for the screens to come (screens rarely stack deeper), each with room
    // for a screen's usual answers; the first ones are made with the manager.
    static constexpr std::size_t kKeptAnswerLists = 4, kAnswerRoom = 16;

    ScreenManager();

    // A button that closes a screen or moves it on, with a short name ("cancel", "accept",
    // "close", "giveUp", ...). By convention the first answer of a screen is the one that
    // spends nothing and ends the screen (decline, cancel, close, give up, continue).
    struct Answer {
        std::string name;
        oc::Ref<oc::Button> button;
    };
    struct Screen {
        std::string name;             // "QuestSelection", "CharacterTrial", ... (also its pause reason)
        oc::Ref<oc::Object> root;     // active while the screen shows
        bool pauses = true;           // holds a pause reason while open
        std::vector<Answer> answers;  // the ways out, the neutral one first
    };
    // The top modal screen as a player sees it now.
    struct TopView {
        std::string name;
        oc::Object* root = nullptr;
        // Only the answers that can be pressed now (active, interactable), in the screen's order.
        std::vector<Answer> answers;
    };

    static ScreenManager* Instance();
    static bool HaveInstance();

    void OnCreate() override;
    void OnDestroy() override;
    // Drops screens whose root went inactive; ends a spotlight whose time ran out.
    void OnLateUpdate() override;

    // --- modal screens --------------------------------------------------------------------
    // Opens (or, when already open, brings to the top and replaces the answers of) a screen.
    void Open(Screen screen);
    // An empty answer list with the storage a closed screen's answers left behind: building a
    // screen's answers in it allocates nothing once screens have come and gone.
    std::vector<Answer> AnswerList();
    // The same list holding `answers`.
    std::vector<Answer> AnswerList(std::initializer_list<Answer> answers);
    // Closes the named screen; a name that is not open is ignored.
    void Close(std::string_view name);
    bool IsOpen(std::string_view name) const;
    bool AnyModal() const { return !screens_.empty(); }
    // The screen taking input now, or none.
    std::optional<TopView> Top() const;
    // The same into a view the caller keeps (its storage reused, for every-frame callers);
    // false when no screen is open.
    bool Top(TopView& view) const;
    // Names of the open screens, bottom first.
    std::vector<std::string> OpenNames() const;
    // Names of the open screens an answer of which a player could press now, bottom first:
    // never more than one (the session checker's rule). Into names (the screens' own, valid
    // until a screen opens or closes), whose storage the every-frame caller keeps.
    void TakingInput(std::vector<std::string_view>& names) const;

    // --- spotlights -------------------------------------------------------------------------
    // Focuses target with the HUD's focus utility; false (nothing shown) when busy or when
    // target cannot be pressed. canvasOrder is the focus canvas's sorting order.
    bool Spotlight(std::string_view name, oc::Button& target, int canvasOrder, bool useRing, bool usePointer, bool useBG);
    void EndSpotlight();
    bool SpotlightUp() const;
    // The focused element's name, or "" when nothing is in focus.
    std::string SpotlightTarget() const;

    // --- automatic openings ---------------------------------------------------------------
    // Nothing modal is up, no spotlight, no exclusive HUD panel, and the player is alive.
    // (A pause for another reason, a cut-scene say, does not hold them back.)
    bool IsFree() const;
    // Runs open() in the first frame that IsFree() (this frame when it is). One pending
    // opening per name: asking again replaces the earlier one.
    void WhenFree(std::string name, std::function<void()> open);
    void CancelPending(std::string_view name);
    bool IsPending(std::string_view name) const;

    // One line for logs and stall reports: screens, pending openings, spotlight.
    std::string Describe() const;

    // Whether a player could press b now.
    static bool Pressable(const oc::Button* b);

private:
    struct Entry {
        Screen screen;
        // The group that keeps it from taking input while another screen is above it.
        oc::Ref<oc::CanvasGroup> group;
        bool blocked = false;
    };
    struct Pending {
        std::string name;
        std::function<void()> open;
    };
    void Restack();
    void Forget(std::size_t index);
    void KeepAnswerList(std::vector<Answer>& answers);
    oc::Routine RunPending();
    oc::Routine SpotlightTimeout();
    IFocusHighlight* HudFocus() const;
    bool PlayerDown() const;

    std::vector<Entry> screens_;
    std::vector<std::vector<Answer>> answerLists_;  // emptied answer lists, for AnswerList
    std::vector<Pending> pending_;
    oc::RoutineHandle pendingRoutine_;
    oc::RoutineHandle spotlightTimeout_;
    std::string spotlightName_;
};
