// Looking a stored file up by name in a table built here.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "harbor/core/Resources.h"

namespace harbor::testing {
namespace {

TEST(FindResource, MatchesTheWholeNameExactly) {
  static constexpr std::array<std::uint8_t, 2> first{1, 2};
  static constexpr std::array<std::uint8_t, 1> second{3};
  const std::array<Resource, 3> table{Resource{"a.bin", first}, Resource{"B.bin", {}},
                                      Resource{"a.bin", second}};
  struct Case {
    std::string_view Name;
    const Resource* Expected;
  };
  const std::vector<Case> cases{
      {"a.bin", &table[0]},  // the first of two with one name
      {"B.bin", &table[1]}, {"b.bin", nullptr},     {"a.bi", nullptr},
      {"a.bin ", nullptr},  {"dir/a.bin", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindResource(table, c.Name), c.Expected) << c.Name;
}

TEST(FindResource, EmptyTableHasNothing) {
  EXPECT_EQ(FindResource({}, "a.bin"), nullptr);
}

}  // namespace
}  // namespace harbor::testing
