/*
 * Checks that InlineFunction is empty when built from nothing callable, calls what it holds, and
 * owns its captures through moves and resets. Ownership is read from the use count of a captured
 * shared_ptr.
 */
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oc {
namespace {

TEST(InlineFunction, EmptyFromNullCallablesAndCallsWhatItHolds) {
    InlineFunction<int(int), 32> none;
    // An empty std::function is itself an object, so its emptiness has to be noticed when it is
    // wrapped.
    InlineFunction<int(int), 32> fromEmpty = std::function<int(int)>();
    int (*nullFn)(int) = nullptr;
    InlineFunction<int(int), 32> fromNull = nullFn;
    EXPECT_FALSE(none);
    EXPECT_FALSE(fromEmpty);
    EXPECT_FALSE(fromNull);

    InlineFunction<int(int), 32> twice = [](int x) { return 2 * x; };
    InlineFunction<int(int), 32> wrapped = std::function<int(int)>([](int x) { return x + 1; });
    InlineFunction<int(), 32> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(wrapped(1), 2);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);  // the callable keeps its own captures between calls
}

TEST(InlineFunction, MovesKeepOneCopyOfTheCapturesAndResetsLetThemGo) {
    auto held = std::make_shared<int>(7);
    InlineFunction<int(), 32> a = [held] { return *held; };
    // One count for held and one for the copy in the capture. It must stay 2 through both moves.
    EXPECT_EQ(held.use_count(), 2);
    InlineFunction<int(), 32> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b(), 7);
    EXPECT_EQ(held.use_count(), 2);

    InlineFunction<int(), 32> c = [] { return 1; };
    c = std::move(b);
    EXPECT_EQ(c(), 7);
    EXPECT_EQ(held.use_count(), 2);
    c = nullptr;
    EXPECT_FALSE(c);
    // Resetting destroys the capture at once, leaving held alone.
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace oc
