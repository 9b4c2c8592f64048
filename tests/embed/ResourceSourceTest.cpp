// What the generator refuses before writing any source.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ResourceSource.h"

namespace harbor::testing {
namespace {

TEST(ResourceSource, RefusesWhatCannotBeStored) {
  struct Case {
    const char* What;
    std::string Function;
    std::vector<embed::InputFile> Files;
    std::string Message;
  };
  const std::vector<embed::InputFile> one{{"a.bin", {1}}};
  const std::vector<Case> cases{
      {"empty name", "", one, "function name is not an identifier: "},
      {"leading digit", "9Files", one, "function name is not an identifier: 9Files"},
      {"hyphen", "sea-files", one, "function name is not an identifier: sea-files"},
      {"qualified", "ns::Files", one, "function name is not an identifier: ns::Files"},
      {"no files", "Files", {}, "no files to store"},
      {"same name twice",
       "Files",
       {{"a.bin", {1}}, {"b.bin", {}}, {"a.bin", {2}}},
       "two files named a.bin"},
  };
  for (const Case& c : cases) {
    try {
      embed::ResourceSource(c.Function, c.Files);
      ADD_FAILURE() << c.What << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
    }
  }
}

TEST(ResourceSource, AcceptsIdentifiersWithUnderscoresAndDigits) {
  for (const char* name : {"_", "Files2", "sea_files", "A"}) {
    EXPECT_NO_THROW(embed::ResourceSource(name, {{"a.bin", {1}}})) << name;
  }
}

// The build stores only names a checkout holds easily; this one has the
// characters that end or escape a string literal, and bytes outside ASCII.
TEST(ResourceSource, NamesBecomeLiteralsWithOctalEscapes) {
  const std::string source = embed::ResourceSource("Files", {{"a\"b\\c\x01\xC3.bin", {}}});
  EXPECT_NE(source.find(R"({"a\042b\134c\001\303.bin", )"), std::string::npos) << source;
}

}  // namespace
}  // namespace harbor::testing
