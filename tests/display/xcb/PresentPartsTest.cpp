#include <gtest/gtest.h>

#include "harbor/display/xcb/PresentParts.h"

namespace harbor {
namespace {

constexpr std::size_t kPart = 100;
constexpr std::size_t kStep = 30;  // a moving picture's step: three fit a part

// Sends one present, which must find its place free; returns whether it asked.
bool Send(PresentParts& parts, std::size_t bytes, std::size_t expected_place) {
  EXPECT_EQ(parts.Place(bytes), expected_place);
  return parts.Sent(bytes);
}

TEST(PresentParts, FillsAPartBeforeTheNextAndOnlyTheFirstPresentOfAPartAsks) {
  PresentParts parts(kPart);
  EXPECT_EQ(parts.Bytes(), kPart * PresentParts::kParts);
  EXPECT_TRUE(Send(parts, kStep, 0));
  EXPECT_FALSE(Send(parts, kStep, kStep));
  EXPECT_FALSE(Send(parts, kStep, 2 * kStep));
  // The rest of the first part is too small: the next part, which nothing
  // has been written to, is free.
  EXPECT_TRUE(Send(parts, kStep, kPart));
  EXPECT_FALSE(Send(parts, kStep, kPart + kStep));
  EXPECT_FALSE(Send(parts, kStep, kPart + 2 * kStep));
  // The first part comes round: the server may still read it until it has
  // said it has read the present that started the second.
  EXPECT_FALSE(parts.Place(kStep));
  parts.Read();  // the word on the first present frees nothing yet
  EXPECT_FALSE(parts.Place(kStep));
  parts.Read();
  EXPECT_TRUE(Send(parts, kStep, 0));
}

TEST(PresentParts, AWholeWindowTakesAPartOfItsOwn) {
  PresentParts parts(kPart);
  EXPECT_TRUE(Send(parts, kPart, 0));
  EXPECT_TRUE(Send(parts, kStep, kPart));
  EXPECT_FALSE(parts.Place(kPart));
  parts.Read();
  EXPECT_TRUE(Send(parts, kPart, 0));
  // A present as large as the part never fits the rest of one.
  EXPECT_FALSE(parts.Place(kPart));
  parts.Read();
  EXPECT_TRUE(Send(parts, kPart, kPart));
}

TEST(PresentParts, AtATimersPaceNeverWaitsWhenEachWordComesBeforeTheNextPresent) {
  PresentParts parts(kPart);
  for (int present = 0; present < 50; ++present) {
    const std::size_t bytes = present % 7 == 0 ? kPart : kStep;
    ASSERT_TRUE(parts.Place(bytes)) << present;
    if (parts.Sent(bytes)) parts.Read();
  }
}

TEST(PresentParts, AWordNothingAskedForFreesNothing) {
  PresentParts parts(kPart);
  parts.Read();
  Send(parts, kPart, 0);
  Send(parts, kPart, kPart);
  parts.Read();  // the word on the first
  parts.Read();  // the word on the second
  parts.Read();  // a stray one
  Send(parts, kPart, 0);
  Send(parts, kPart, kPart);
  EXPECT_FALSE(parts.Place(kStep));
}

TEST(PresentParts, AbandoningTakesEveryPresentAsRead) {
  PresentParts parts(kPart);
  Send(parts, kPart, 0);
  Send(parts, kPart, kPart);
  parts.Abandon();
  EXPECT_EQ(parts.Place(kStep), 0u);
  // The words that come after all are no longer waited for.
  parts.Read();
  Send(parts, kPart, 0);
  Send(parts, kPart, kPart);
  EXPECT_FALSE(parts.Place(kStep));
}

}  // namespace
}  // namespace harbor
