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
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable aligned beyond the inline buffer");
        static_assert(std::is_nothrow_move_constructible_v<D>, "callable must move without throwing");
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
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

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        assert(ops_ && "calling an empty InlineFunction");
        return ops_->call(buffer_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;  // constructs at to, destroys from
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static constexpr Ops kOps{
        [](void* p, Args&&... args) -> R { return (*static_cast<D*>(p))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };

    void Reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(buffer_);
    }
    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    // Calling is const, as for std::function: the callable itself may change its captures.
    alignas(std::max_align_t) mutable unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace oc
