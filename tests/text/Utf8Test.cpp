/*
 * Decodes a table of well-formed and malformed UTF-8 strings through CodePoints and compares the
 * result with the expected code points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harbor/text/Utf8.h"
#include "support/CodePoints.h"

namespace harbor {
namespace {

using testing::CodePoints;

TEST(TakeCodePoint, ReadsWellFormedTextAndReplacesEachBadByte) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  };
  // One U+FFFD stands for each bad byte: E2 82 lacks its third byte and gives two. "\x80" "a" is
  // split because a hex escape would take the a as another digit.
  const Case cases[] = {
      {"ASCII", "Ok.", {'O', 'k', '.'}},
      {"two bytes", "Дв", {0x414, 0x432}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x9A\xA2", {0x1F6A2}},
      {"stray continuation", "\x80" "a", {0xFFFD, 'a'}},
      {"cut short", "\xE2\x82", {0xFFFD, 0xFFFD}},
      {"overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"beyond Unicode", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"bad lead", "\xFF" "b", {0xFFFD, 'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace harbor
