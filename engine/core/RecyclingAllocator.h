#pragma once
// An allocator that keeps freed single objects for the next allocation of the same type instead
// of handing them back to the heap: for node-based containers whose entries come and go every
// frame (the physics contact pairs), so that a steady frame allocates nothing. Arrays (a hash
// table's buckets) come from the heap as usual. Freed nodes stay with the process; under
// AddressSanitizer they go back to the heap (see KeptStorage.h). One free list per node type,
// not locked: for storage used by the engine's thread only.

#include <cstddef>
#include <new>

#include "engine/core/KeptStorage.h"

namespace oc {

template <class T>
struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (kKeepFreedStorage && n == 1 && Head()) {
            Free* f = Head();
            Head() = f->next;
            return reinterpret_cast<T*>(f);
        }
        return static_cast<T*>(::operator new(Size(n)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (!kKeepFreedStorage || n != 1) return ::operator delete(p);
        Free* f = reinterpret_cast<Free*>(p);
        f->next = Head();
        Head() = f;
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }

private:
    struct Free {
        Free* next;
    };
    // Nodes are kept in a list threaded through themselves: every one is big enough to hold a link.
    static std::size_t Size(std::size_t n) { return n * (sizeof(T) < sizeof(Free) ? sizeof(Free) : sizeof(T)); }
    static Free*& Head() {
        static Free* head = nullptr;
        return head;
    }
};

}  // namespace oc
