#pragma once
// Published<T>: a value that one thread replaces as a whole while others read it. A writer
// builds the new value aside and publishes it in one step; a reader holds a shared snapshot
// that never changes under it, so it sees either the old value or the new one, never a mix.

#include <memory>
#include <mutex>
#include <utility>

namespace oc {

template <class T>
class Published {
public:
    Published() : value_(std::make_shared<const T>()) {}
    explicit Published(T initial) : value_(std::make_shared<const T>(std::move(initial))) {}

    // The current snapshot; never null. Safe from any thread.
    std::shared_ptr<const T> Load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // Replaces the value in one step. A null snapshot publishes an empty value.
    void Store(std::shared_ptr<const T> next) {
        if (!next) next = std::make_shared<const T>();
        std::lock_guard lock(mutex_);
        value_.swap(next);
        // the old snapshot is released outside the lock, by `next` going out of scope
    }
    void Store(T next) { Store(std::make_shared<const T>(std::move(next))); }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const T> value_;
};

}  // namespace oc
