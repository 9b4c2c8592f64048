#include <gtest/gtest.h>

#include "harbor/display/xcb/PresentSlots.h"

namespace harbor {
namespace {

constexpr int kSlots = PresentSlots::kSlots;

// Sends one present, which must find a free part; returns whether it asked.
bool Send(PresentSlots& slots, int expected_slot) {
  EXPECT_EQ(slots.Free(), expected_slot);
  return slots.Sent();
}

TEST(PresentSlots, TakesThePartsInTurnAndOnlyTheLastOfEachRoundAsks) {
  PresentSlots slots;
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(Send(slots, i), i == kSlots - 1) << i;
  // The part of the first present comes round again: the server may still
  // read it until it has said it has read the last.
  EXPECT_FALSE(slots.Free());
  slots.Read();
  EXPECT_EQ(Send(slots, 0), false);
}

TEST(PresentSlots, AWordNothingAskedForFreesNothing) {
  PresentSlots slots;
  slots.Read();
  for (int i = 0; i < kSlots; ++i) slots.Sent();
  slots.Read();  // the word on the fourth
  slots.Read();  // a stray one
  for (int i = 0; i < kSlots; ++i) Send(slots, i);
  EXPECT_FALSE(slots.Free());
}

TEST(PresentSlots, AtATimersPaceNeverWaitsWhenEachWordComesBeforeTheNextPresent) {
  PresentSlots slots;
  for (int present = 0; present < 10 * kSlots; ++present) {
    ASSERT_TRUE(slots.Free()) << present;
    if (slots.Sent()) slots.Read();
  }
}

TEST(PresentSlots, AWordThatComesLateHoldsOnlyThePresentsThatReuseItsRound) {
  PresentSlots slots;
  for (int i = 0; i < kSlots; ++i) slots.Sent();
  // The word on present 3 has not come: present 4 waits.
  EXPECT_FALSE(slots.Free());
  slots.Read();
  for (int i = 0; i < kSlots; ++i) Send(slots, i);
  EXPECT_FALSE(slots.Free());
}

TEST(PresentSlots, AbandoningTakesEveryPresentAsRead) {
  PresentSlots slots;
  for (int i = 0; i < kSlots; ++i) slots.Sent();
  slots.Abandon();
  EXPECT_EQ(slots.Free(), 0);
  // The word that comes after all is no longer waited for.
  slots.Read();
  for (int i = 0; i < kSlots; ++i) Send(slots, i);
  EXPECT_FALSE(slots.Free());
}

}  // namespace
}  // namespace harbor
