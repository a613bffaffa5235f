#pragma once
// Marks work that allocates by design even in a steady frame: writing a save or the preference
// file, reading a template's file on its first use, building a copy of a template. Everything
// else a steady frame does reuses what its owner keeps, so an allocation counter (the session
// benchmark) can tell an allocation made inside one of these scopes from one that should not
// happen. A thread's scopes nest; they cost a counter.

namespace oc {

class ExpectedAllocations {
public:
    ExpectedAllocations() noexcept { ++depth_; }
    ~ExpectedAllocations() { --depth_; }
    ExpectedAllocations(const ExpectedAllocations&) = delete;
    ExpectedAllocations& operator=(const ExpectedAllocations&) = delete;

    // Whether the calling thread is inside such a scope now.
    static bool Active() noexcept { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

}  // namespace oc
