/*
 * Checks the event type's subscriber list: removal by token or by object and member, changes made
 * while the event is being raised, and copying.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

namespace {

struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    // Stores the negated value, so the results show which of the two members was called.
    void Other(int v) { got.push_back(-v); }
};

TEST(EventTest, TokensAndObjectMemberPairsUnsubscribe) {
    oc::Event<int> ev;
    EXPECT_TRUE(ev.empty());
    ev.Raise(1);  // nobody listens: nothing happens
    Listener a, b;
    ev.Subscribe(&a, &Listener::On);
    ev.Subscribe(&a, &Listener::Other);
    const auto t = ev.Subscribe([&](int v) { b.got.push_back(v); });
    ev.Raise(2);
    ev.Unsubscribe(&a, &Listener::On);  // only that member of that object
    ev.Unsubscribe(t);
    ev.Raise(3);
    // The first raise reaches both members, giving 2 and -2; after the removals only Other is left
    // and adds -3.
    EXPECT_EQ(a.got, (std::vector<int>{2, -2, -3}));
    EXPECT_EQ(b.got, (std::vector<int>{2}));
    EXPECT_EQ(ev.size(), 1u);
}

TEST(EventTest, HandlersMayUnsubscribeAndSubscribeWhileItIsRaised) {
    oc::Event<int> ev;
    std::vector<int> calls;
    // Declared ahead of the handlers because the first one captures both tokens by reference
    // before they are assigned.
    oc::EventToken second = 0;
    oc::EventToken self = 0;
    self = ev.Subscribe([&](int v) {
        calls.push_back(1);
        ev.Unsubscribe(self);    // itself
        ev.Unsubscribe(second);  // a later handler: not called any more
        // Adding this many makes it likely that the subscriber storage has to grow in the middle
        // of the raise.
        for (int i = 0; i < 50; ++i) ev.Subscribe([&](int) { calls.push_back(9); });  // next raise
        (void)v;
    });
    second = ev.Subscribe([&](int) { calls.push_back(2); });
    ev.Subscribe([&](int) { calls.push_back(3); });
    ev.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    ev.Raise(0);
    // The handler that records 3 plus the 50 new ones; the first two are gone.
    EXPECT_EQ(calls.size(), 51u);
    EXPECT_EQ(calls.front(), 3);
}

TEST(EventTest, CopyingTheOwnerDoesNotCopySubscribers) {
    oc::Event<> ev;
    int n = 0;
    ev.Subscribe([&] { ++n; });
    oc::Event<> copy = ev;
    copy.Raise();
    EXPECT_EQ(n, 0);
}

}  // namespace
