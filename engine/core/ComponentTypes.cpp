/*
 * Hands out dense class ids from one process-wide map, shared by all engines.
 */
#include "engine/core/ComponentTypes.h"

#include <typeindex>
#include <unordered_map>

namespace oc {

namespace {
std::unordered_map<std::type_index, std::uint32_t>& Ids() {
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    return ids;
}
}  // namespace

std::uint32_t ComponentTypes::IdOf(const std::type_info& type) {
    auto& ids = Ids();
    // The size is read before the insertion, so the first class gets 0 and the second 1.
    const auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size()));
    return it->second;
}

std::uint32_t ComponentTypes::count() { return static_cast<std::uint32_t>(Ids().size()); }

}  // namespace oc
