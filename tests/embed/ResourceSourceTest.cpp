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
    std::string Header;
    std::vector<embed::InputFile> Files;
    std::string Message;
  };
  const std::vector<embed::InputFile> one{{"a.bin", {1}}};
  const std::vector<Case> cases{
      {"empty name", "", "Files.h", one, "function name is not an identifier: "},
      {"leading digit", "9Files", "Files.h", one, "function name is not an identifier: 9Files"},
      {"hyphen", "sea-files", "Files.h", one, "function name is not an identifier: sea-files"},
      {"qualified", "ns::Files", "Files.h", one, "function name is not an identifier: ns::Files"},
      {"empty header", "Files", "", one, "header name cannot be included: "},
      {"quote in header", "Files", "a\"b.h", one, "header name cannot be included: a\"b.h"},
      {"line in header", "Files", "a\nb.h", one, "header name cannot be included: a\nb.h"},
      {"no files", "Files", "Files.h", {}, "no files to store"},
      {"same name twice",
       "Files",
       "Files.h",
       {{"a.bin", {1}}, {"b.bin", {}}, {"a.bin", {2}}},
       "two files named a.bin"},
  };
  for (const Case& c : cases) {
    try {
      embed::ResourceSource(c.Function, c.Header, c.Files);
      ADD_FAILURE() << c.What << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
    }
    // The header names the function too, and refuses the same names.
    if (c.Message.starts_with("function name")) {
      EXPECT_THROW(embed::ResourceHeader(c.Function), std::invalid_argument) << c.What;
    }
  }
}

TEST(ResourceSource, AcceptsIdentifiersWithUnderscoresAndDigits) {
  for (const char* name : {"_", "Files2", "sea_files", "A"}) {
    EXPECT_NO_THROW(embed::ResourceSource(name, "Files.h", {{"a.bin", {1}}})) << name;
    EXPECT_NO_THROW(embed::ResourceHeader(name)) << name;
  }
}

// The build stores only names a checkout holds easily; this one has the
// characters that end or escape a string literal, and bytes outside ASCII.
TEST(ResourceSource, NamesBecomeLiteralsWithOctalEscapes) {
  const std::string source =
      embed::ResourceSource("Files", "Files.h", {{"a\"b\\c\x01\xC3.bin", {}}});
  EXPECT_NE(source.find(R"({"a\042b\134c\001\303.bin", )"), std::string::npos) << source;
}

}  // namespace
}  // namespace harbor::testing
