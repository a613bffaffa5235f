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
        auto& e = Entries();
        return id.index != 0 && id.index < e.size() && e[id.index] == id.generation;
    }

private:
    static std::vector<std::uint32_t>& Entries();
    static std::vector<std::uint32_t>& FreeList();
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
