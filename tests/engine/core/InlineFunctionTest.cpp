// Callables kept inside the object: every kind of callable is held and called, empty ones test
// false, copies and moves keep the captures alive exactly as long as a holder does, and none of
// it touches the heap.
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/engine/support/HeapCounter.h"

using namespace engine;

namespace {

int Twice(int v) { return 2 * v; }

struct Adder {
  int by = 0;
  int operator()(int v) const { return v + by; }
};

TEST(InlineFunctionTest, HoldsAndCallsEveryKindOfCallable) {
  using F = InlineFunction<int(int), 48>;
  const int a = 3, b = 4, c = 5;
  const double d = 1.0;
  struct Case {
    const char* what;
    F f;
    int expected;  // for 10
  };
  const Case cases[] = {
      {"lambda with 32 bytes of captures", F([a, b, c, d](int v) { return v + a + b + c + static_cast<int>(d); }), 23},
      {"function pointer", F(&Twice), 20},
      {"function object", F(Adder{7}), 17},
      {"std::function", F(std::function<int(int)>([](int v) { return v - 1; })), 9},
      {"smaller InlineFunction", F(InlineFunction<int(int), 16>(Adder{1})), 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(static_cast<bool>(k.f));
    EXPECT_EQ(k.f(10), k.expected);
  }
  // A mutable lambda keeps its state between calls.
  InlineFunction<int()> counter([n = 0]() mutable { return ++n; });
  counter();
  EXPECT_EQ(counter(), 2);
}

TEST(InlineFunctionTest, EmptyCallablesTestFalse) {
  using F = InlineFunction<void()>;
  void (*none)() = nullptr;
  const F cases[] = {F(), F(nullptr), F(std::function<void()>()), F(none), F(InlineFunction<void(), 16>())};
  for (const F& f : cases) EXPECT_FALSE(static_cast<bool>(f));
}

TEST(InlineFunctionTest, CopiesAndMovesKeepCapturesAliveAsLongAsAHolder) {
  auto shared = std::make_shared<std::string>("kept");
  std::weak_ptr<std::string> watch = shared;
  {
    InlineFunction<size_t()> f([shared] { return shared->size(); });
    shared.reset();
    InlineFunction<size_t()> copy = f;
    InlineFunction<size_t()> moved = std::move(f);
    EXPECT_FALSE(static_cast<bool>(f));  // NOLINT: a moved-from one is empty
    EXPECT_EQ(copy(), 4u);
    EXPECT_EQ(moved(), 4u);
    EXPECT_EQ(watch.use_count(), 2);  // one capture per holder
    copy = nullptr;
    EXPECT_EQ(watch.use_count(), 1);
    moved = std::move(copy);  // assigning an empty one releases what it held
    EXPECT_TRUE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

TEST(InlineFunctionTest, KeepingCallingAndCopyingAllocateNothing) {
  const int a = 1, b = 2;
  const double c = 3.0, d = 4.0, e = 5.0;
  const size_t before = enginetest::HeapAllocations();
  InlineFunction<double()> f([a, b, c, d, e] { return a + b + c + d + e; });
  InlineFunction<double()> g = f;
  InlineFunction<double()> h = std::move(f);
  const double sum = g() + h();
  EXPECT_EQ(enginetest::HeapAllocations() - before, 0u);
  EXPECT_EQ(sum, 30.0);
}

}  // namespace
