#pragma once
// Ref<T>: a weak reference to a scene object, a component or an interface implemented by a
// component. It reads as null once its target is destroyed; testing it is one table look-up.

#include <cstddef>
#include <type_traits>

#include "engine/core/Handle.h"

namespace oc {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        if (U* p = other.get()) Reset(static_cast<T*>(p));
    }

    T* get() const { return ptr_ && HandleTable::Alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        id_ = {};
        if (!target) return;
        if constexpr (std::is_base_of_v<Handled, T>) {
            id_ = static_cast<const Handled*>(target)->handle();
        } else {
            // An interface: cross-cast to the component that implements it.
            const Handled* h = dynamic_cast<const Handled*>(target);
            if (h) id_ = h->handle();
            else ptr_ = nullptr;
        }
    }

private:
    T* ptr_ = nullptr;
    HandleId id_;
};

}  // namespace oc
