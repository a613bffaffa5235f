#pragma once
// Walks a copy of a list whose walk may change it (stopping routines erases them from their
// owner's list, tearing down a child detaches it from its parent's). The usual few entries are
// copied onto the stack, so walks made in steady frames allocate nothing; a long list is copied
// to the heap.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace oc {

template <class T, class Alloc, class Fn>
void WalkCopy(const std::vector<T, Alloc>& list, Fn&& fn) {
    constexpr std::size_t kInline = 16;
    if (list.size() > kInline) {
        const std::vector<T, Alloc> copy = list;
        for (const T& v : copy) fn(v);
        return;
    }
    T copy[kInline];
    const std::size_t n = list.size();
    std::copy(list.begin(), list.end(), copy);
    for (std::size_t i = 0; i < n; ++i) fn(copy[i]);
}

}  // namespace oc
