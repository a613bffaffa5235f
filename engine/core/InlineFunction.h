#pragma once
// InlineFunction<R(Args...), Capacity>: a move-only callable kept inside the object, never on
// the heap, for callbacks made every frame (a tween's completion, a routine's wait condition).
// A callable bigger than Capacity bytes does not compile: capture a pointer, `this` or a Ref
// instead of values, or raise the capacity of that use. Made from an empty std::function or a
// null function pointer, it is empty; calling an empty one is a programmer's error.
//
//   InlineFunction<void(), 32> done = [self = Ref<Panel>(this)] { if (self) self->Close(); };
//   if (done) done();

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace oc {

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>)
    InlineFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callable too big to keep inline: capture less or raise the capacity");
        static_assert(alignof(D) <= kAlign, "callable aligned beyond the inline buffer");
        static_assert(std::is_nothrow_move_constructible_v<D>, "callable must move without throwing");
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        call_ = &Call<D>;
        ops_ = &kOps<D>;
    }

    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return call_ != nullptr; }

    R operator()(Args... args) const {
        assert(call_ && "calling an empty InlineFunction");
        return call_(buffer_, std::forward<Args>(args)...);
    }

private:
    // The call is kept in the object (one load less on every call); moving and destroying,
    // which are rare, go through a table per callable type.
    template <class D>
    static R Call(void* p, Args&&... args) {
        return (*static_cast<D*>(p))(std::forward<Args>(args)...);
    }
    struct Ops {
        void (*move)(void* to, void* from) noexcept;  // constructs at to, destroys from
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static constexpr Ops kOps{
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };

    void Reset() noexcept {
        if (!ops_) return;
        call_ = nullptr;
        std::exchange(ops_, nullptr)->destroy(buffer_);
    }
    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
        call_ = std::exchange(other.call_, nullptr);
    }

    // Pointer alignment is what captures need (pointers, Refs, shared_ptrs, floats and vectors
    // of floats); it keeps the object small.
    static constexpr std::size_t kAlign = alignof(void*);
    // Calling is const, as for std::function: the callable itself may change its captures.
    alignas(kAlign) mutable unsigned char buffer_[Capacity];
    R (*call_)(void*, Args&&...) = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace oc
