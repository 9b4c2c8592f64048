// Files stored in this test program at build time come back with their
// names and every byte, including zero bytes, empty files and large ones.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "EmbedTestFiles.h"
#include "harbor/core/Resources.h"

namespace harbor::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the stored bytes into a vector of their own, so EXPECT_EQ can compare contents with ==
// and print both sides when they differ.
Bytes BytesOf(const Resource& r) {
  return Bytes(r.Bytes.begin(), r.Bytes.end());
}

TEST(EmbeddedFiles, TableHasEveryFileInOrderByNameWithoutFolder) {
  std::vector<std::string> names;
  for (const Resource& r : EmbedTestFiles()) names.emplace_back(r.Name);
  // Comparing whole lists in one step catches a missing, extra, renamed or moved entry.
  EXPECT_EQ(names, (std::vector<std::string>{"bytes.bin", "empty.bin", "say \"hi\".txt", "море.txt",
                                             "sea.bmp"}));
}

TEST(EmbeddedFiles, SmallFilesComeBackByteForByte) {
  struct Case {
    const char* Name;
    Bytes Expected;
  };
  // The zero at index 1 would cut the content to just "A" if it were handled as a C string, and
  // the final zero would go unnoticed without a stored length. Bytes from 0x80 up show sign
  // errors, while the quote, backslash and newline are characters that need escaping in source
  // text.
  const std::vector<Case> cases{
      {"bytes.bin", {'A', 0, 1, 0x7F, 0x80, 0xFE, 0xFF, '"', '\\', '\n', 0}},
      {"empty.bin", {}},
      {"say \"hi\".txt", {'q', 'u', 'o', 't', 'e', 'd'}},
      {"море.txt", {'s', 'e', 'a'}},
  };
  for (const Case& c : cases) {
    const Resource* r = FindResource(EmbedTestFiles(), c.Name);
    // Stops here when the name isn't found, because the next line dereferences the pointer.
    ASSERT_NE(r, nullptr) << c.Name;
    EXPECT_EQ(BytesOf(*r), c.Expected) << c.Name;
  }
}

TEST(EmbeddedFiles, LargeFileMatchesTheFileOnDisk) {
  // Whoever runs the test must set this variable to the source folder; without it the test fails
  // instead of being skipped.
  const char* root = std::getenv("SEA_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::filesystem::path(root) / "assets" / "sea.bmp", std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. Stream buffer iterators also read raw bytes, so whitespace isn't skipped.
  const Bytes on_disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Resource* r = FindResource(EmbedTestFiles(), "sea.bmp");
  ASSERT_NE(r, nullptr);
  // Must come before the mismatch below, which walks the stored bytes as far as the disk file
  // reaches and has no end check of its own for them.
  ASSERT_EQ(r->Bytes.size(), on_disk.size());
  const auto [at, unused] = std::mismatch(on_disk.begin(), on_disk.end(), r->Bytes.begin());
  EXPECT_EQ(at, on_disk.end()) << "first differing byte at " << (at - on_disk.begin());
}

// The generator refuses what it can't store and leaves no output behind, so
// a broken build step fails instead of compiling something stale.
TEST(EmbedTool, MissingInputFailsAndWritesNothing) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("sea-embed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto out = dir / "out.cpp";
  const auto header = dir / "out.h";
  // Single quotes stop the shell from splitting paths at spaces. The arguments are the function
  // name, the source output, the header output and one input that was never created.
  const std::string command = std::string("'") + SEA_EMBED + "' Fn '" + out.string() + "' '" +
                              header.string() + "' '" + (dir / "missing.bin").string() +
                              "' 2>/dev/null";
  const int status = std::system(command.c_str());
  // Exactly 1 is expected, so a tool the shell can't find, which gives 127, doesn't pass as a
  // refusal.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Neither the final names nor the .partial ones may remain.
  for (const char* name : {"out.cpp", "out.cpp.partial", "out.h", "out.h.partial"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace harbor::testing
