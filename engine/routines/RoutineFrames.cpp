#include "engine/routines/RoutineFrames.h"

#include <new>
#include <utility>

#include "engine/core/KeptStorage.h"

namespace oc {

namespace {

struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t kClasses = RoutineFrames::kLargest / RoutineFrames::kGranule;

struct FrameLists {
    FreeFrame* heads[kClasses] = {};
    std::size_t made[kClasses] = {};
    ~FrameLists() {
        for (FreeFrame*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};

thread_local FrameLists lists;

// The class of a frame of size bytes, 0 for 1-64 bytes; kClasses when too big to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RoutineFrames::kGranule; }

}  // namespace

// Under AddressSanitizer every frame goes back to the heap (kKeepFreedStorage), so a routine
// used after its end is still caught.

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kKeepFreedStorage || c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = lists.heads[c]) {
        lists.heads[c] = f->next;
        return f;
    }
    ++lists.made[c];
    return ::operator new((c + 1) * kGranule);
}

void RoutineFrames::Keep(std::size_t size, std::size_t count) {
    const std::size_t c = ClassOf(size);
    if (!kKeepFreedStorage || c >= kClasses) return;
    for (; lists.made[c] < count; ++lists.made[c]) {
        auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kGranule));
        f->next = lists.heads[c];
        lists.heads[c] = f;
    }
}

void RoutineFrames::Release(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kKeepFreedStorage || c >= kClasses) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.heads[c];
    lists.heads[c] = f;
}

}  // namespace oc
