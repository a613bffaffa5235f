/*
 * Counts names in a vector whose first used_ records are live and sorted by name, which lets Add
 * and Count search by halves. The records behind them are spares with name storage already
 * reserved, so a new name of ordinary length allocates only once the spares run out.
 */
#include "engine/core/KeptCounts.h"

#include <algorithm>

namespace oc {

namespace {
bool NameBefore(const auto& record, std::string_view name) { return record.name < name; }
}  // namespace

KeptCounts::KeptCounts(std::size_t room, std::size_t nameCapacity) : records_(room), nameCapacity_(nameCapacity) {
    for (Record& r : records_) r.name.reserve(nameCapacity_);
}

void KeptCounts::Add(std::string_view name) {
    const auto used = records_.begin() + static_cast<std::ptrdiff_t>(used_);
    auto it = std::lower_bound(records_.begin(), used, name, NameBefore<Record>);
    if (it == used || it->name != name) {
        // The first record after the used ones takes the name and moves into its place.
        const auto at = it - records_.begin();
        // Growing can invalidate iterators, so the insertion place is kept as an index.
        if (used_ == records_.size()) records_.emplace_back().name.reserve(nameCapacity_);
        Record& fresh = records_[used_];
        fresh.name.assign(name);
        fresh.count = 0;
        const auto first = records_.begin();
        // With b and d live and c in the spare, at is 1 and the rotation turns b d c into b c d.
        std::rotate(first + at, first + static_cast<std::ptrdiff_t>(used_), first + static_cast<std::ptrdiff_t>(used_) + 1);
        ++used_;
        it = first + at;
    }
    ++it->count;
}

std::size_t KeptCounts::Count(std::string_view name) const {
    const auto used = records_.begin() + static_cast<std::ptrdiff_t>(used_);
    const auto it = std::lower_bound(records_.begin(), used, name, NameBefore<Record>);
    return it == used || it->name != name ? 0 : it->count;
}

}  // namespace oc
