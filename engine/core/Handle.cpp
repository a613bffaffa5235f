#include "engine/core/Handle.h"

namespace oc {

HandleId HandleTable::Acquire() {
    auto& e = entries_;
    auto& f = freeList_;
    if (e.empty()) e.push_back(0);  // slot 0 is never live
    if (!f.empty()) {
        std::uint32_t index = f.back();
        f.pop_back();
        return {index, e[index]};
    }
    e.push_back(1);
    return {static_cast<std::uint32_t>(e.size() - 1), 1};
}

void HandleTable::Release(HandleId id) {
    auto& e = entries_;
    if (!Alive(id)) return;
    // Generation 0 is reserved for "never valid"; skip it on wrap-around.
    std::uint32_t next = e[id.index] + 1;
    e[id.index] = next == 0 ? 1 : next;
    freeList_.push_back(id.index);
}

}  // namespace oc
