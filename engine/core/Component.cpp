/*
 * Connects a component to its object's world and to the engine's routine scheduler. Enabling goes
 * through the world, while delayed and repeating calls are ordinary routines started under a name.
 * The component's own list of handles is what lets it stop them together or find them by that
 * name.
 */
#include "engine/core/Component.h"


#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/WalkCopy.h"
#include "engine/core/World.h"

namespace oc {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored at this point; the world is told only when the component is
    // created, on an active object and not being destroyed.
    if (!object_ || !created_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled) object_->world().EnableComponent(*this);
    else object_->world().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::move(routine), {}); }

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    if (!object_->activeInHierarchy() || destroying_) {
        Log::Warning("routine not started: '{}' is inactive (activate it first)", object_->name());
        return {};
    }
    // Zero capacity means the list has no storage yet, so the type is noted ahead of a first
    // routine and not again once storage exists.
    if (routines_.capacity() == 0 && typeId_ != ~0u) engine().world().NoteRoutineOwner(typeId_);
    return engine().routines().Start(std::move(routine), &routines_, name);
}

void Component::StopRoutine(RoutineHandle& handle) {
    engine().routines().Stop(handle);
    // Clears the caller's own handle, since it is passed by reference.
    handle = {};
}

void Component::StopAllRoutines() {
    if (routines_.empty()) return;
    auto& scheduler = engine().routines();
    // Stopping erases from routines_.
    WalkCopy(routines_, [&](RoutineHandle h) { scheduler.Stop(h); });
}

bool Component::IsRoutineRunning(RoutineHandle handle) const { return engine().routines().IsRunning(handle); }

namespace {
// Parameters are taken by value because they must live in the coroutine frame after the starting
// call has returned.
Routine DelayedCall(double delay, std::function<void()> fn, bool realTime) {
    if (realTime) co_await WaitRealSeconds(delay);
    else co_await WaitSeconds(delay);
    fn();
}

Routine RepeatingCall(double delay, double interval, std::function<void()> fn) {
    co_await WaitSeconds(delay);
    for (;;) {
        fn();
        // Every pass must suspend, or the loop would never give control back; an interval of 0 or
        // less therefore means once per frame. With delay 2 and interval 0.5, calls come at about
        // 2, 2.5 and 3 seconds.
        if (interval <= 0) co_await NextFrame();
        else co_await WaitSeconds(interval);
    }
}
}  // namespace

void Component::CallLater(std::string_view name, double delay, std::function<void()> fn, bool realTime) {
    StartRoutine(DelayedCall(delay, std::move(fn), realTime), name);
}

void Component::CallRepeating(std::string_view name, double delay, double interval, std::function<void()> fn) {
    StartRoutine(RepeatingCall(delay, interval, std::move(fn)), name);
}

void Component::CancelCall(std::string_view name) {
    auto& scheduler = engine().routines();
    // Walks a copy because stopping a routine erases it from the list. Every match is stopped,
    // including routines started directly under this name.
    WalkCopy(routines_, [&](RoutineHandle h) {
        if (scheduler.NameOf(h) == name) scheduler.Stop(h);
    });
}

void Component::CancelAllCalls() {
    auto& scheduler = engine().routines();
    WalkCopy(routines_, [&](RoutineHandle h) {
        // Routines started without a name are not calls and keep running.
        if (!scheduler.NameOf(h).empty()) scheduler.Stop(h);
    });
}

bool Component::IsCallPending(std::string_view name) const {
    auto& scheduler = engine().routines();
    for (RoutineHandle h : routines_)
        if (scheduler.NameOf(h) == name) return true;
    return false;
}

}  // namespace oc
