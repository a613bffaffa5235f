#pragma once
// Runs routines for one engine. Timed waits sit in two wake-time heaps (game and real time),
// so a waiting routine costs nothing per frame until it is due; frame, end-of-frame and
// condition waits sit in lists that are swapped, never reallocated, in steady state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/Routine.h"

namespace oc {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine and runs it to its first wait. ownerList (may be null) is kept in
    // step with the routine's life: the handle is appended now and erased when it ends.
    // The name lets delayed calls be cancelled by name.
    RoutineHandle Start(Routine routine, RoutineHandleList* ownerList, std::string_view name = {});
    // Ends the routine at its current wait; a routine that stops itself ends at its next wait.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    const std::string& NameOf(RoutineHandle handle) const;
    // Gives an empty owner list the places one kept block holds (Start does it on first use).
    static void PrepareOwnerList(RoutineHandleList& ownerList);
    std::size_t liveCount() const { return live_; }

    // The routine phase of the frame: due timed waits, next-frame waits, conditions.
    void ResumeDue();
    // The end-of-frame phase.
    void ResumeEndOfFrame();
    // Ends every routine (engine shutdown).
    void StopAll();

    // Called by the waits of the running routine.
    void SuspendTimed(std::uint32_t slot, std::coroutine_handle<> h, double seconds, bool realTime);
    void SuspendFrame(std::uint32_t slot, std::coroutine_handle<> h, bool endOfFrame);
    void SuspendCondition(std::uint32_t slot, std::coroutine_handle<> h, const RoutinePredicate* pred,
                          bool expect);

private:
    static constexpr std::size_t kNameCapacity = 32;
    struct State {
        Routine::Handle root;
        RoutineHandleList* ownerList = nullptr;
        std::string name;
        std::uint32_t generation = 1;
        bool alive = false;
        int running = 0;
        bool stopRequested = false;
    };
    struct Timed {
        double wake;
        std::uint64_t seq;
        std::int64_t frame;
        std::uint32_t slot, generation;
        std::coroutine_handle<> h;
    };
    struct Framed {
        std::int64_t frame;
        std::uint32_t slot, generation;
        std::coroutine_handle<> h;
    };
    struct Conditional {
        std::int64_t frame;
        std::uint32_t slot, generation;
        std::coroutine_handle<> h;
        const RoutinePredicate* pred;
        bool expect;
    };
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
        }
    };

    bool Valid(std::uint32_t slot, std::uint32_t generation) const {
        return slot < states_.size() && states_[slot].alive && states_[slot].generation == generation &&
               !states_[slot].stopRequested;
    }
    void Run(std::uint32_t slot, std::coroutine_handle<> h);
    void Finish(std::uint32_t slot);
    void ResumeTimed(std::vector<Timed>& heap, std::vector<Timed>& staging, double now);

    const Time& time_;
    std::vector<State> states_;
    std::vector<std::uint32_t> free_;
    // Slots handed out so far (slot 0 included); the ones after it are made and never used.
    std::uint32_t made_ = 1;
    std::size_t live_ = 0;
    std::uint64_t seq_ = 0;
    std::vector<Timed> gameHeap_, realHeap_, gameStaging_, realStaging_;
    std::vector<Framed> nextFrame_, endOfFrame_, frameScratch_;
    std::vector<Conditional> conditions_, conditionScratch_;
};

}  // namespace oc
