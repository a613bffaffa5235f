#pragma once
// Storage for routine frames. Routines start and end all the time (a particle's fade, a
// countdown, a delayed call), and each one's frame would be a heap allocation: freed frames are
// kept by size class for the next routine of about that size instead, so a steady frame that
// starts routines allocates nothing. Frames larger than the biggest class use the heap. Each
// thread keeps its own frames and returns them to the heap when it ends.
// RoutineFramesAllocator puts the small lists that come and go with routines (a component's
// routine handles) in the same storage, so a freshly spawned component's first routine takes a
// list that a destroyed one gave back.

#include <cstddef>

namespace oc {

class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    // size: the size given to Allocate.
    static void Release(void* frame, std::size_t size) noexcept;
    // Makes frames of size's class now, until this thread has made count of them (in use or
    // kept), so a later peak of routines takes kept frames instead of the heap.
    static void Keep(std::size_t size, std::size_t count);

    // Frames are rounded up to a multiple of kGranule bytes; up to kLargest bytes they are kept.
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargest = 4096;
};

template <class T>
struct RoutineFramesAllocator {
    using value_type = T;

    RoutineFramesAllocator() noexcept = default;
    template <class U>
    RoutineFramesAllocator(const RoutineFramesAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(RoutineFrames::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineFrames::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const RoutineFramesAllocator<U>&) const noexcept { return true; }
};

}  // namespace oc
