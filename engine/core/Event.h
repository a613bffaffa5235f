#pragma once
// Event<Args...>: a multicast callback list held in a field.
//
// Subscribe returns a token; Unsubscribe takes the token or the (object, member) pair used
// to subscribe. Raising is safe against handlers that subscribe or unsubscribe while it runs:
// handlers added during a raise are first called by the next raise, handlers removed during a
// raise are not called again. A raise with no subscriber costs one branch, and raising never
// allocates; nor does subscribing an (object, member) pair, which is called through a plain
// function rather than a closure (a closure that big would not fit std::function's own room).

#include <cstdint>
#include <cstring>
#include <functional>
#include <deque>
#include <utility>

namespace oc {

using EventToken = std::uint32_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // An event belongs to its owner: copying the owner never copies its subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }

    template <class C>
    EventToken Subscribe(C* object, void (C::*member)(Args...)) {
        return Add(Handler(), object, MemberKey::Of(member), &CallMember<C>);
    }

    void Unsubscribe(EventToken token) {
        for (auto& e : entries_)
            if (e.token == token) Remove(e);
        Compact();
    }

    template <class C>
    void Unsubscribe(C* object, void (C::*member)(Args...)) {
        const MemberKey key = MemberKey::Of(member);
        for (auto& e : entries_)
            if (e.alive && e.object == object && e.member == key) Remove(e);
        Compact();
    }

    void Clear() {
        for (auto& e : entries_) Remove(e);
        Compact();
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

    void Raise(Args... args) {
        if (live_ == 0) return;
        ++raising_;
        const std::size_t n = entries_.size();  // handlers added while raising wait for the next raise
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].alive) continue;
            // A deque never moves its elements on push_back, so a handler that subscribes
            // does not move the handler that is running.
            const Entry& e = entries_[i];
            if (e.invoke) e.invoke(e, args...);
            else e.handler(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct MemberKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        template <class M>
        static MemberKey Of(M member) {
            static_assert(sizeof(M) <= sizeof(MemberKey::bytes));
            MemberKey k;
            std::memcpy(k.bytes, &member, sizeof(M));
            return k;
        }
        bool operator==(const MemberKey& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
    };
    struct Entry;
    using Invoker = void (*)(const Entry&, Args...);
    struct Entry {
        EventToken token;
        Handler handler;  // empty for an (object, member) pair, which invoke calls
        const void* object;
        MemberKey member;
        Invoker invoke;
        bool alive;
    };
    template <class C>
    static void CallMember(const Entry& e, Args... a) {
        void (C::*member)(Args...);
        std::memcpy(&member, e.member.bytes, sizeof member);
        (static_cast<C*>(const_cast<void*>(e.object))->*member)(std::forward<Args>(a)...);
    }

    EventToken Add(Handler h, const void* object, MemberKey key, Invoker invoke = nullptr) {
        const EventToken t = nextToken_++;
        entries_.push_back(Entry{t, std::move(h), object, key, invoke, true});
        ++live_;
        return t;
    }
    void Remove(Entry& e) {
        if (!e.alive) return;
        e.alive = false;
        --live_;
    }
    void Compact() {
        if (raising_ == 0 && live_ != entries_.size())
            std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }

    std::deque<Entry> entries_;
    std::size_t live_ = 0;
    int raising_ = 0;
    EventToken nextToken_ = 1;
};

}  // namespace oc
