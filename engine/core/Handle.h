#pragma once
// Generational handles: every scene object and component owns a slot in one table, and a
// reference stores the slot index plus the generation it saw. Destroying the owner bumps the
// generation, so every stale reference reads as null with one array look-up.
// Main thread only.

#include <cstdint>
#include <vector>

namespace oc {

struct HandleId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleId Acquire();
    static void Release(HandleId id);
    static bool Alive(HandleId id) {
        return id.index != 0 && id.index < entries_.size() && entries_[id.index] == id.generation;
    }

private:
    // Constant-initialised, so a look-up is a plain load (no guard, no call) and the tables
    // outlive every object with static storage. Slot 0 is pushed by the first Acquire.
    static inline constinit std::vector<std::uint32_t> entries_{};
    static inline constinit std::vector<std::uint32_t> freeList_{};
};

// Base of everything a Ref can point at.
class Handled {
public:
    Handled() : handle_(HandleTable::Acquire()) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::Release(handle_); }
    HandleId handle() const { return handle_; }

private:
    HandleId handle_;
};

}  // namespace oc
