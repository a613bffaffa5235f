#pragma once
// KeptRing<T>: the latest records of something, oldest first, for tests and reports (log lines,
// logged events, reports sent). The records are kept and reused: once the ring holds its limit,
// the next record is the oldest one, its strings and lists still holding their storage, for the
// caller to overwrite. Records made beforehand (Prepare) with room for a usual entry let a run
// keep records without allocating at all until it has more than those.
//
//   ring.Prepare(64, [] { Record r; r.text.reserve(96); return r; });
//   Record& r = ring.Push(limit, make);   // fill in every field: it may hold an old entry
//   for (const Record& r : ring) ...

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <vector>

namespace oc {

template <class T>
class KeptRing {
public:
    // Makes `count` records with `make` for the entries to come.
    template <class Make>
    void Prepare(std::size_t count, Make make) {
        Linearize();
        records_.reserve(records_.size() + count);
        for (std::size_t i = 0; i < count; ++i) records_.push_back(make());
    }

    // The record for a new entry, kept at once as the newest; at most `limit` entries (at least
    // one) stay kept, so the oldest are forgotten first, a lowered limit included. A record
    // is made with `make` only when every one holds a kept entry.
    template <class Make>
    T& Push(std::size_t limit, Make make) {
        assert(limit > 0 && "a ring that keeps nothing has no record to give");
        if (size_ >= limit) {
            const std::size_t drop = size_ - limit + 1;
            oldest_ = (oldest_ + drop) % records_.size();
            size_ -= drop;
        }
        if (size_ == records_.size()) {
            Linearize();
            records_.push_back(make());
        }
        return records_[(oldest_ + size_++) % records_.size()];
    }

    // Forgets every entry; the records stay for the next ones.
    void Clear() {
        oldest_ = 0;
        size_ = 0;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return records_[(oldest_ + i) % records_.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using pointer = const T*;
        using iterator_category = std::forward_iterator_tag;
        iterator() = default;
        reference operator*() const { return (*ring_)[i_]; }
        pointer operator->() const { return &(*ring_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        friend class KeptRing;
        iterator(const KeptRing* ring, std::size_t i) : ring_(ring), i_(i) {}
        const KeptRing* ring_ = nullptr;
        std::size_t i_ = 0;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size_); }

private:
    // Puts the oldest entry first, so that a new record can go at the end.
    void Linearize() {
        if (oldest_ == 0) return;
        std::rotate(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(oldest_), records_.end());
        oldest_ = 0;
    }

    std::vector<T> records_;
    std::size_t oldest_ = 0;
    std::size_t size_ = 0;
};

}  // namespace oc
