#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace oc {

namespace {
// Tolerates the rounding of repeated frame-time sums when a wait is exactly due.
constexpr double kDueEpsilon = 1e-9;
// An owner's list starts with the places one kept block holds, so a component running a few
// routines at a time does not grow it one by one.
constexpr std::size_t kFirstOwnerPlaces = RoutineFrames::kGranule / sizeof(RoutineHandle);
// Room made with the scheduler for a busy session's peak, so a frame that starts more routines
// at once than ever before still allocates nothing: an hour of play peaks at about 60 live
// routines and 140 small frames and owner lists (64 bytes), 55 of 128 bytes, a few larger.
constexpr std::size_t kKeptSlots = 256;
constexpr std::size_t kKeptWaits = 256;
struct KeptFrames {
    std::size_t size, count;
};
constexpr KeptFrames kKeptFrames[] = {{64, 512}, {128, 256}, {192, 32}, {256, 32},
                                      {320, 32}, {384, 16},  {448, 16}, {512, 16}};
}  // namespace

namespace detail {
void SuspendTimed(std::uint32_t slot, std::coroutine_handle<> h, double seconds, bool realTime) {
    Engine::Current().routines().SuspendTimed(slot, h, seconds, realTime);
}
void SuspendFrame(std::uint32_t slot, std::coroutine_handle<> h, bool endOfFrame) {
    Engine::Current().routines().SuspendFrame(slot, h, endOfFrame);
}
void SuspendCondition(std::uint32_t slot, std::coroutine_handle<> h, const RoutinePredicate* pred, bool expect) {
    Engine::Current().routines().SuspendCondition(slot, h, pred, expect);
}
}  // namespace detail

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    // Slot 0 means "no routine"; the others are made ahead and handed out in order.
    states_.resize(kKeptSlots + 1);
    for (std::size_t i = 1; i < states_.size(); ++i) states_[i].name.reserve(kNameCapacity);
    free_.reserve(kKeptSlots);
    for (auto* list : {&gameHeap_, &realHeap_, &gameStaging_, &realStaging_}) list->reserve(kKeptWaits);
    for (auto* list : {&nextFrame_, &endOfFrame_, &frameScratch_}) list->reserve(kKeptWaits);
    for (auto* list : {&conditions_, &conditionScratch_}) list->reserve(kKeptWaits);
    for (const KeptFrames& k : kKeptFrames) RoutineFrames::Keep(k.size, k.count);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::PrepareOwnerList(RoutineHandleList& ownerList) {
    if (ownerList.capacity() == 0) ownerList.reserve(kFirstOwnerPlaces);
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineHandleList* ownerList, std::string_view name) {
    if (!routine.valid()) return {};
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = made_++;
        if (slot == states_.size()) {
            // Room for the usual delayed-call names: slots are reused with whatever name comes.
            states_.emplace_back().name.reserve(kNameCapacity);
            free_.reserve(states_.capacity());
        }
    }
    State& s = states_[slot];
    s.root = routine.Release();
    s.root.promise().slot = slot;
    s.ownerList = ownerList;
    s.name.assign(name);
    s.alive = true;
    s.stopRequested = false;
    s.running = 0;
    ++live_;
    const RoutineHandle handle{slot, s.generation};
    if (ownerList) {
        if (ownerList->size() == ownerList->capacity())
            ownerList->reserve(std::max<std::size_t>(kFirstOwnerPlaces, 2 * ownerList->size()));
        ownerList->push_back(handle);
    }
    Run(slot, s.root);
    return handle;
}

// h may be a nested coroutine, so completion is asked of the root. The running count keeps Finish
// from destroying a frame that is still on the stack.
void RoutineScheduler::Run(std::uint32_t slot, std::coroutine_handle<> h) {
    ++states_[slot].running;
    h.resume();
    // states_ may have grown while the routine ran: index again.
    State& s = states_[slot];
    --s.running;
    if (s.running == 0 && (s.stopRequested || s.root.done())) Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    State& s = states_[slot];
    if (!s.alive) return;
    const RoutineHandle handle{slot, s.generation};
    Routine::Handle root = s.root;
    RoutineHandleList* ownerList = s.ownerList;
    s.alive = false;
    s.root = {};
    s.ownerList = nullptr;
    s.name.clear();
    s.stopRequested = false;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    --live_;
    free_.push_back(slot);
    if (ownerList) std::erase(*ownerList, handle);
    // Destroying the outermost frame destroys the nested routines it awaits.
    if (root) root.destroy();
}

// A stop request on a running routine makes Valid fail at once, so IsRunning is already false
// while its frame still exists. Stale handles are ignored.
void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    State& s = states_[handle.slot];
    if (s.running > 0) {
        s.stopRequested = true;  // it is on the stack: end it when it next waits
        return;
    }
    Finish(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot != 0 && Valid(handle.slot, handle.generation);
}

// The reference points into states_, so it holds only until the routine ends or another Start
// grows the vector. Ended routines give an empty name.
const std::string& RoutineScheduler::NameOf(RoutineHandle handle) const {
    static const std::string none;
    return IsRunning(handle) ? states_[handle.slot].name : none;
}

void RoutineScheduler::StopAll() {
    for (std::uint32_t i = 1; i < states_.size(); ++i)
        if (states_[i].alive) {
            states_[i].running = 0;
            Finish(i);
        }
    // The queued handles now refer to destroyed frames, so the queues are emptied too.
    gameHeap_.clear();
    realHeap_.clear();
    gameStaging_.clear();
    realStaging_.clear();
    nextFrame_.clear();
    endOfFrame_.clear();
    conditions_.clear();
}

void RoutineScheduler::SuspendTimed(std::uint32_t slot, std::coroutine_handle<> h, double seconds, bool realTime) {
    const double now = realTime ? time_.realTime() : time_.time();
    // The frame stamp keeps the wait out of the heap until a later frame, and seq makes waits with
    // equal wake times resume in the order they began. A wait of 0.5 begun at 2.0 wakes at 2.5.
    Timed t{now + seconds, seq_++, time_.frameCount(), slot, states_[slot].generation, h};
    (realTime ? realStaging_ : gameStaging_).push_back(t);
}

void RoutineScheduler::SuspendFrame(std::uint32_t slot, std::coroutine_handle<> h, bool endOfFrame) {
    (endOfFrame ? endOfFrame_ : nextFrame_).push_back(Framed{time_.frameCount(), slot, states_[slot].generation, h});
}

void RoutineScheduler::SuspendCondition(std::uint32_t slot, std::coroutine_handle<> h,
                                        const RoutinePredicate* pred, bool expect) {
    conditions_.push_back(Conditional{time_.frameCount(), slot, states_[slot].generation, h, pred, expect});
}

// Routines resumed here put new waits in staging, not in the heap, so a routine that repeatedly
// waits 0 seconds runs once per frame instead of looping here forever.
void RoutineScheduler::ResumeTimed(std::vector<Timed>& heap, std::vector<Timed>& staging, double now) {
    const std::int64_t frame = time_.frameCount();
    // Waits begun in an earlier frame join the heap; this frame's wait for the next one.
    std::size_t kept = 0;
    for (const Timed& t : staging) {
        if (t.frame < frame) {
            heap.push_back(t);
            std::push_heap(heap.begin(), heap.end(), Later{});
        } else {
            staging[kept++] = t;
        }
    }
    staging.resize(kept);
    while (!heap.empty() && heap.front().wake <= now + kDueEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        // The entry is copied and removed before Run, because resumed code may clear the heap
        // through StopAll.
        const Timed t = heap.back();
        heap.pop_back();
        if (Valid(t.slot, t.generation)) Run(t.slot, t.h);
    }
}

void RoutineScheduler::ResumeDue() {
    ResumeTimed(gameHeap_, gameStaging_, time_.time());
    ResumeTimed(realHeap_, realStaging_, time_.realTime());

    const std::int64_t frame = time_.frameCount();
    // Swapping gives the loop a list that new waits don't touch. Waits stamped with the current
    // frame, such as those of routines just resumed by a timer, go back for the next one.
    frameScratch_.swap(nextFrame_);
    for (const Framed& f : frameScratch_) {
        if (f.frame >= frame) nextFrame_.push_back(f);
        else if (Valid(f.slot, f.generation)) Run(f.slot, f.h);
    }
    frameScratch_.clear();

    conditionScratch_.swap(conditions_);
    for (const Conditional& c : conditionScratch_) {
        // Validity comes first so that the predicate of an ended routine is never called through
        // its pointer.
        if (!Valid(c.slot, c.generation)) continue;
        if (c.frame < frame && (*c.pred)() == c.expect) Run(c.slot, c.h);
        else conditions_.push_back(c);
    }
    conditionScratch_.clear();
}

// There is no frame test here: a wait made earlier in this frame resumes now, while one made
// during the loop lands in the swapped list and stays for the next call.
void RoutineScheduler::ResumeEndOfFrame() {
    frameScratch_.swap(endOfFrame_);
    for (const Framed& f : frameScratch_)
        if (Valid(f.slot, f.generation)) Run(f.slot, f.h);
    frameScratch_.clear();
}

}  // namespace oc
