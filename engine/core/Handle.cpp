/*
 * Hands out slots of one process-wide table, reusing the most recently freed slot before growing
 * the table.
 */
#include "engine/core/Handle.h"

namespace oc {

std::vector<std::uint32_t>& HandleTable::Entries() {
    // Slot 0 is filled from the start, so Acquire never returns index 0.
    static std::vector<std::uint32_t> entries(1, 0);
    return entries;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static std::vector<std::uint32_t> freeList;
    return freeList;
}

HandleId HandleTable::Acquire() {
    auto& e = Entries();
    auto& f = FreeList();
    if (!f.empty()) {
        std::uint32_t index = f.back();
        f.pop_back();
        // Release already raised the generation, so older handles to this slot do not match.
        return {index, e[index]};
    }
    e.push_back(1);
    return {static_cast<std::uint32_t>(e.size() - 1), 1};
}

void HandleTable::Release(HandleId id) {
    auto& e = Entries();
    // Ignoring stale ids keeps a slot from entering the free list twice and getting two owners.
    if (!Alive(id)) return;
    // Generation 0 is reserved for "never valid"; skip it on wrap-around.
    std::uint32_t next = e[id.index] + 1;
    e[id.index] = next == 0 ? 1 : next;
    FreeList().push_back(id.index);
}

}  // namespace oc
