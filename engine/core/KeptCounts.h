#pragma once
// KeptCounts: how many times each name was counted, in records sorted by name that are made
// ahead with room for their names, so counting a name for the first time (a clip's first play,
// an attribution event's first send) allocates nothing while the room lasts; beyond it a new
// name takes a new record.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oc {

class KeptCounts {
public:
    // room: names counted before a new one needs a new record; nameCapacity: characters of
    // room in each record's name.
    KeptCounts(std::size_t room, std::size_t nameCapacity);

    // Adds one to the name's count.
    void Add(std::string_view name);
    // 0 for a name never counted.
    std::size_t Count(std::string_view name) const;
    // Forgets every name; the records stay for the next ones.
    void Clear() { used_ = 0; }

private:
    struct Record {
        std::string name;
        std::size_t count = 0;
    };
    // The first used_ records hold the names counted so far, by name; the rest are made ahead.
    std::vector<Record> records_;
    std::size_t used_ = 0;
    std::size_t nameCapacity_;
};

}  // namespace oc
