#pragma once
// Routines: coroutines that run a step at a time inside the frame.
//
//   oc::Routine Blink(Light* light) {
//       for (;;) {
//           light->Toggle();
//           co_await oc::WaitSeconds(0.5);
//       }
//   }
//   component->StartRoutine(Blink(light));
//
// A started routine runs at once up to its first wait. Waits:
//   co_await WaitSeconds(s)       s seconds of game time (scaled by the time scale)
//   co_await WaitRealSeconds(s)   s seconds of real time (independent of the time scale)
//   co_await NextFrame()          the routine phase of the next frame
//   co_await EndOfFrame()         the end of the current frame
//   co_await WaitUntil(pred)      the first routine phase at which pred() is true
//   co_await WaitWhile(pred)      the first routine phase at which pred() is false
//   co_await OtherRoutine()       runs the nested routine to its end
// A wait begun in frame N resumes at the earliest in frame N + 1 (the end-of-frame wait in
// frame N itself). Wait objects are small values and may be kept and awaited again.
// A routine ends with its owner: stopping it, stopping all of the owner's routines,
// deactivating the owner's object or destroying the owner end it at its current wait.
//
// g++ 12: a lambda written inside a co_await expression must not capture by value a local
// with a destructor (a shared_ptr, a string): the compiler destroys such captures twice.
// Capture pointers or `this`, or build the wait first as a named local:
//   oc::WaitUntil loaded([load] { return load->isDone(); });
//   co_await loaded;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/routines/RoutineFrames.h"

namespace oc {

class RoutineScheduler;

// Identifies a started routine; stale handles are ignored.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The routines an owner (a component) runs, in storage kept with the routine frames.
using RoutineHandleList = std::vector<RoutineHandle, RoutineFramesAllocator<RoutineHandle>>;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto parent = h.promise().parent) return parent;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::uint32_t slot = 0;          // scheduler slot of the outermost routine
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from kept storage: starting a routine in a steady frame allocates nothing.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Release(frame, size); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().parent = parent;
        h_.promise().slot = parent.promise().slot;
        return h_;
    }
    void await_resume() noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : h_(h) {}
    Handle Release() { return std::exchange(h_, {}); }
    Handle h_;
};

// --- waits -----------------------------------------------------------------------------------

// A wait's condition, kept inside the wait: capture a pointer, `this`, a Ref or a shared_ptr.
using RoutinePredicate = InlineFunction<bool(), 32>;

namespace detail {
void SuspendTimed(std::uint32_t slot, std::coroutine_handle<> h, double seconds, bool realTime);
void SuspendFrame(std::uint32_t slot, std::coroutine_handle<> h, bool endOfFrame);
void SuspendCondition(std::uint32_t slot, std::coroutine_handle<> h, const RoutinePredicate* pred, bool expect);
}  // namespace detail

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendTimed(h.promise().slot, h, seconds, false); }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendTimed(h.promise().slot, h, seconds, true); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFrame(h.promise().slot, h, false); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFrame(h.promise().slot, h, true); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    RoutinePredicate predicate;
    explicit WaitUntil(RoutinePredicate p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendCondition(h.promise().slot, h, &predicate, true);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    RoutinePredicate predicate;
    explicit WaitWhile(RoutinePredicate p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendCondition(h.promise().slot, h, &predicate, false);
    }
    void await_resume() const noexcept {}
};

}  // namespace oc
