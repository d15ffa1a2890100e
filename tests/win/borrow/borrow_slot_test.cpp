#include "win/borrow/borrow_slot.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace tw::win {
namespace {

struct Counter {
  int steps = 0;
};

TEST(BorrowSlot, AHandlerThatReentersWhileTheStateIsLentIsTurnedAway) {
  BorrowSlot<Counter> slot;
  EXPECT_FALSE(slot.with([](Counter& c) { ++c.steps; }));  // empty
  ASSERT_TRUE(slot.put(std::make_unique<Counter>()));
  EXPECT_FALSE(slot.put(std::make_unique<Counter>()));
  bool inner_ran = true;
  EXPECT_TRUE(slot.with([&](Counter& c) {
    ++c.steps;
    // A message sent to the window from inside the handler.
    inner_ran = slot.with([](Counter& again) { ++again.steps; });
    EXPECT_TRUE(slot.lent());
    EXPECT_EQ(slot.take(), nullptr);
  }));
  EXPECT_FALSE(inner_ran);
  EXPECT_FALSE(slot.lent());
  EXPECT_EQ(slot.peek()->steps, 1);
}

TEST(BorrowSlot, AThrowingHandlerGivesTheStateBackAndTakeEmptiesTheSlot) {
  BorrowSlot<Counter> slot;
  EXPECT_FALSE(slot.put(nullptr));
  ASSERT_TRUE(slot.put(std::make_unique<Counter>()));
  EXPECT_THROW(slot.with([](Counter&) { throw std::runtime_error("step failed"); }),
               std::runtime_error);
  EXPECT_FALSE(slot.lent());
  EXPECT_TRUE(slot.with([](Counter& c) { ++c.steps; }));
  const auto gone = slot.take();
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->steps, 1);
  EXPECT_TRUE(slot.empty());
}

}  // namespace
}  // namespace tw::win
