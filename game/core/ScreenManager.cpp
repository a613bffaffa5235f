/*
 * Keeps the open modal screens as a stack whose last entry is the top one and blocks input to
 * those below it. Open and Close change the stack, add or remove pause reasons at the stage, and
 * call Restack to switch canvas groups off or on. The late update closes screens that were hidden
 * some other way. The same state decides when a spotlight may point at a button and when an
 * opening queued by WhenFree may run.
 */
#include "game/core/ScreenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtraStageManager.h"
#include "game/core/UIControl.h"
#include "game/core/IFocusHighlight.h"

OC_REGISTER_COMPONENT(ScreenManager)

namespace {
ExtraStageManager* Stage() { return ExtraStageManager::HaveInstance() ? ExtraStageManager::Instance() : nullptr; }

// The element directly under the root canvas that holds `node`: the unit that is drawn above
// or below the other HUD panels.
oc::Transform& TopLevel(oc::Transform& node) {
    oc::Transform* t = &node;
    // With Canvas > Popups > Dialog, a start at Dialog climbs to Popups and stops, because the
    // next parent has none of its own. A node directly under the root, or the root itself, is
    // returned as it is.
    while (oc::Transform* p = t->parent()) {
        if (!p->parent()) break;  // p is the root
        t = p;
    }
    return *t;
}
}  // namespace

ScreenManager* ScreenManager::Instance() {
    oc::Engine& e = oc::Engine::Current();
    if (auto* live = static_cast<ScreenManager*>(e.singletonSlot<ScreenManager>().instance.get())) return live;
    oc::Object* holder = e.world().CreateObject("Screens");
    return holder->AddComponent<ScreenManager>();
}

bool ScreenManager::HaveInstance() {
    return oc::Engine::Current().singletonSlot<ScreenManager>().instance.get() != nullptr;
}

void ScreenManager::OnCreate() {
    auto& slot = engine().singletonSlot<ScreenManager>();
    if (!slot.instance) slot.instance = this;
}

void ScreenManager::OnDestroy() {
    auto& slot = engine().singletonSlot<ScreenManager>();
    // A second manager never took the slot, so its end must not empty it for the first.
    if (slot.instance.get() == this) slot.instance = nullptr;
    // The reasons are kept by the stage and would outlast this manager, leaving play paused with
    // no screen to resume it.
    if (ExtraStageManager* stage = Stage())
        for (const Entry& e : screens_)
            if (e.screen.pauses) stage->pause().Remove(e.screen.name);
    screens_.clear();
}

// --- modal screens ----------------------------------------------------------------------------

void ScreenManager::Open(Screen screen) {
    assert(!screen.name.empty() && "a screen needs a name: it is its pause reason and what reports show");
    EndSpotlight();
    auto it = std::find_if(screens_.begin(), screens_.end(), [&](const Entry& e) { return e.screen.name == screen.name; });
    Entry entry;
    // A name is in the stack at most once. With A below B, opening A again gives B below A; the
    // old entry is reused so that Restack still knows it was blocked and releases its group.
    if (it != screens_.end()) {
        entry = std::move(*it);
        screens_.erase(it);
        // A different pausing choice on reopening: release the old reason first.
        if (entry.screen.pauses && !screen.pauses)
            if (ExtraStageManager* stage = Stage()) stage->pause().Remove(entry.screen.name);
    }
    KeepAnswerList(entry.screen.answers);
    entry.screen = std::move(screen);
    if (entry.screen.pauses)
        if (ExtraStageManager* stage = Stage()) stage->pause().Add(entry.screen.name);
    // Drawn above the other panels of its canvas, so nothing covers its answers.
    if (oc::Object* root = entry.screen.root.get()) TopLevel(root->transform()).SetAsLastSibling();
    screens_.push_back(std::move(entry));
    Restack();
}

// Sets up a small stock of empty answer lists that already have room. AnswerList lends them out
// and KeepAnswerList takes them back, so opening screens over and over can reuse the same memory.
ScreenManager::ScreenManager() {
    spotlightName_.reserve(kSpotlightNameRoom);
    screens_.reserve(2 * kKeptAnswerLists);
    answerLists_.resize(kKeptAnswerLists);
    for (auto& list : answerLists_) list.reserve(kAnswerRoom);
}

std::vector<ScreenManager::Answer> ScreenManager::AnswerList() {
    if (answerLists_.empty()) return {};
    std::vector<Answer> list = std::move(answerLists_.back());
    answerLists_.pop_back();
    return list;
}

std::vector<ScreenManager::Answer> ScreenManager::AnswerList(std::initializer_list<Answer> answers) {
    std::vector<Answer> list = AnswerList();
    list.insert(list.end(), answers);
    return list;
}

void ScreenManager::KeepAnswerList(std::vector<Answer>& answers) {
    if (answers.capacity() == 0 || answerLists_.size() >= kKeptAnswerLists) return;
    answers.clear();
    answerLists_.push_back(std::move(answers));
}

void ScreenManager::Close(std::string_view name) {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].screen.name == name) return Forget(i);
}

// Both Close and the late update remove a screen here. The entry leaves the stack first, so the
// spotlight and Restack steps see only the screens that remain.
void ScreenManager::Forget(std::size_t index) {
    Entry entry = std::move(screens_[index]);
    screens_.erase(screens_.begin() + static_cast<std::ptrdiff_t>(index));
    // Only a flag that Restack switched off is switched back on, so a panel closed while below
    // another is usable when shown again.
    if (entry.blocked)
        if (oc::CanvasGroup* g = entry.group.get()) g->interactable = true;
    if (entry.screen.pauses)
        if (ExtraStageManager* stage = Stage()) stage->pause().Remove(entry.screen.name);
    KeepAnswerList(entry.screen.answers);
    // A spotlight over a screen points at that screen's buttons: it goes with the screen.
    if (SpotlightUp()) EndSpotlight();
    Restack();
    if (!pending_.empty() && !IsRoutineRunning(pendingRoutine_)) pendingRoutine_ = StartRoutine(RunPending());
}

// Makes the canvas groups agree with the stack: with A, B and C open, A and B are blocked and C is
// not. When C closes, B becomes the last entry and gets its input back while A stays blocked. A
// group that was already non-interactable is never marked blocked, so it is not switched on later.
void ScreenManager::Restack() {
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        Entry& e = screens_[i];
        const bool below = i + 1 < screens_.size();
        if (below && !e.blocked) {
            oc::Object* root = e.screen.root.get();
            if (!root) continue;
            oc::CanvasGroup* g = root->GetComponent<oc::CanvasGroup>();
            if (!g) g = root->AddComponent<oc::CanvasGroup>();
            if (!g->interactable) continue;  // its own choice: leave it
            g->interactable = false;
            e.group = g;
            e.blocked = true;
        } else if (!below && e.blocked) {
            if (oc::CanvasGroup* g = e.group.get()) g->interactable = true;
            e.blocked = false;
        }
    }
}

bool ScreenManager::IsOpen(std::string_view name) const {
    return std::any_of(screens_.begin(), screens_.end(), [&](const Entry& e) { return e.screen.name == name; });
}

std::optional<ScreenManager::TopView> ScreenManager::Top() const {
    if (screens_.empty()) return std::nullopt;
    const Screen& s = screens_.back().screen;
    TopView view{s.name, s.root.get(), {}};
    for (const Answer& a : s.answers)
        if (Pressable(a.button.get())) view.answers.push_back(a);
    return view;
}

// Fills a view the caller keeps, reusing its answer slots. With three old answers and two
// pressable now, slots 0 and 1 are overwritten and resize drops the third. On false the view is
// left as it was.
bool ScreenManager::Top(TopView& view) const {
    if (screens_.empty()) return false;
    const Screen& s = screens_.back().screen;
    view.name = s.name;
    view.root = s.root.get();
    std::size_t n = 0;
    for (const Answer& a : s.answers)
        if (Pressable(a.button.get())) {
            if (n < view.answers.size()) view.answers[n] = a;
            else view.answers.push_back(a);
            ++n;
        }
    view.answers.resize(n);
    return true;
}

std::vector<std::string> ScreenManager::OpenNames() const {
    std::vector<std::string> names;
    for (const Entry& e : screens_) names.push_back(e.screen.name);
    return names;
}

// The names are views into the stack's own strings and go stale once a screen opens or closes. A
// screen is listed once, at its first pressable answer.
void ScreenManager::TakingInput(std::vector<std::string_view>& names) const {
    names.clear();
    for (const Entry& e : screens_) {
        const oc::Object* root = e.screen.root.get();
        if (!root || !root->activeInHierarchy()) continue;
        for (const Answer& a : e.screen.answers)
            if (a.button && a.button->object().activeInHierarchy() && Pressable(a.button.get())) {
                names.push_back(e.screen.name);
                break;
            }
    }
}

bool ScreenManager::Pressable(const oc::Button* b) {
    if (!b || !b->IsInteractable()) return false;
    const auto* rect = b->GetComponent<oc::RectTransform>();
    if (!rect) return false;
    // A button still growing in (or scaled away) cannot be hit yet.
    oc::Vec3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are taken as opposite, so their differences give width and height; abs keeps
    // a mirrored button valid. A button measuring 120 by 1 is refused, one of 2 by 2 passes.
    return std::abs(c[2].x - c[0].x) >= 2 && std::abs(c[2].y - c[0].y) >= 2;
}

void ScreenManager::OnLateUpdate() {
    // A screen hidden by any path (its own close, the HUD hidden, a scene object destroyed)
    // is closed here, so its pause reason goes with it.
    for (std::size_t i = screens_.size(); i-- > 0;) {
        const oc::Object* root = screens_[i].screen.root.get();
        // Forget erases entry i and moves the later ones down; those were checked already, as the
        // loop runs backwards.
        if (!root || !root->activeInHierarchy()) Forget(i);
    }
    // A tap anywhere ends a spotlight (after the tapped control had its click).
    if (!spotlightName_.empty() && SpotlightUp())
        if (auto* input = engine().system<oc::InputSystem>())
            for (const oc::Touch& t : input->touches())
                if (t.phase == oc::TouchPhase::Ended) {
                    EndSpotlight();
                    break;
                }
    if (!spotlightName_.empty() && !SpotlightUp()) spotlightName_.clear();
}

// --- spotlights -------------------------------------------------------------------------------

IFocusHighlight* ScreenManager::HudFocus() const {
    ExtraStageManager* stage = Stage();
    return stage && stage->UIControl ? stage->UIControl->focusHighlight() : nullptr;
}

bool ScreenManager::PlayerDown() const {
    ExtraStageManager* stage = Stage();
    return stage && stage->player && stage->player->CurrentHealth() <= 0;
}

// False means nothing new was pointed at, for example because there is no HUD to draw it, the
// player is down or the button cannot be pressed. The name and timer change only after Highlight
// has agreed.
bool ScreenManager::Spotlight(std::string_view name, oc::Button& target, int canvasOrder, bool useRing, bool usePointer,
                              bool useBG) {
    IFocusHighlight* focus = HudFocus();
    if (!focus || PlayerDown() || !Pressable(&target)) return false;
    // Over a modal screen only that screen's own buttons may be pointed at.
    if (AnyModal()) {
        const oc::Object* top = screens_.back().screen.root.get();
        if (!top || !target.transform().IsChildOf(top->transform())) return false;
    }
    if (!focus->Highlight(target, canvasOrder, useRing, usePointer, useBG)) return false;
    spotlightName_.assign(name);
    // A new spotlight gets the full kSpotlightSeconds; the timer of the one before would otherwise
    // cut it short.
    StopRoutine(spotlightTimeout_);
    spotlightTimeout_ = StartRoutine(SpotlightTimeout());
    return true;
}

oc::Routine ScreenManager::SpotlightTimeout() {
    co_await oc::WaitRealSeconds(kSpotlightSeconds);
    // Cleared first, so that EndSpotlight does not find this routine running and stop it from
    // within itself.
    spotlightTimeout_ = {};
    EndSpotlight();
}

void ScreenManager::EndSpotlight() {
    if (IsRoutineRunning(spotlightTimeout_)) StopRoutine(spotlightTimeout_);
    spotlightName_.clear();
    if (IFocusHighlight* focus = HudFocus()) focus->EndHighlight();
}

bool ScreenManager::SpotlightUp() const {
    IFocusHighlight* focus = HudFocus();
    return focus && focus->IsHighlighting();
}

std::string ScreenManager::SpotlightTarget() const {
    IFocusHighlight* focus = HudFocus();
    const oc::Object* t = focus ? focus->HighlightedTarget() : nullptr;
    return t ? t->name() : "";
}

// --- automatic openings -----------------------------------------------------------------------

bool ScreenManager::IsFree() const {
    if (AnyModal() || SpotlightUp() || PlayerDown()) return false;
    ExtraStageManager* stage = Stage();
    return !(stage && stage->UIControl && stage->UIControl->IsExclusiveUIShowing());
}

void ScreenManager::WhenFree(std::string name, std::function<void()> open) {
    // Asking again under the same name replaces the earlier request and puts it at the back: with
    // A and B waiting, a new A gives B, A.
    CancelPending(name);
    // Opens at once only when nothing is waiting, so that a newcomer cannot overtake the queue.
    if (pending_.empty() && IsFree()) {
        open();
        return;
    }
    pending_.push_back({std::move(name), std::move(open)});
    if (!IsRoutineRunning(pendingRoutine_)) pendingRoutine_ = StartRoutine(RunPending());
}

void ScreenManager::CancelPending(std::string_view name) {
    std::erase_if(pending_, [&](const Pending& p) { return p.name == name; });
}

bool ScreenManager::IsPending(std::string_view name) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.name == name; });
}

oc::Routine ScreenManager::RunPending() {
    while (!pending_.empty()) {
        co_await oc::NextFrame();
        // One at a time: what the first one opens makes the next wait its turn.
        if (!pending_.empty() && IsFree()) {
            // Taken out of the queue before the call: open may itself call WhenFree or
            // CancelPending, which change pending_ and could destroy the function while it runs.
            Pending next = std::move(pending_.front());
            pending_.erase(pending_.begin());
            next.open();
        }
    }
    pendingRoutine_ = {};
}

// Reads like "screens: PauseMenu (answers: resume back[cannot be pressed] menu); waiting to open:
// none; spotlight: none". A highlight without a spotlight name is listed by its target alone.
std::string ScreenManager::Describe() const {
    std::string out = "screens: ";
    if (screens_.empty()) out += "none";
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        const Screen& s = screens_[i].screen;
        if (i) out += ", ";
        out += s.name + " (answers:";
        for (const Answer& a : s.answers) out += " " + a.name + (Pressable(a.button.get()) ? "" : "[cannot be pressed]");
        if (s.answers.empty()) out += " none";
        out += ")";
    }
    out += "; waiting to open: ";
    if (pending_.empty()) out += "none";
    for (std::size_t i = 0; i < pending_.size(); ++i) out += (i ? ", " : "") + pending_[i].name;
    out += "; spotlight: ";
    const std::string target = SpotlightTarget();
    out += target.empty() ? "none" : (spotlightName_.empty() ? target : spotlightName_ + " on " + target);
    return out;
}
