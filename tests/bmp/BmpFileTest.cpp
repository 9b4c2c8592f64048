// Loading from a file: names relative to the current folder, the message of
// a file that can't be opened, and files held open for writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Samples.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/core/SessionEnd.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/HeldSignals.h"
#include "support/PipeWriter.h"
#include "support/PixelMatch.h"
#include "support/TempDir.h"

namespace harbor::testing {
namespace {

namespace fs = std::filesystem;

// Runs the test inside a fresh folder, in the "C" locale, so that relative
// names and the system's texts are known.
class BmpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C");
    // Must be saved before the folder changes, or TearDown would have nothing to go back to.
    previous_ = fs::current_path();
    fs::current_path(dir_.Path());
  }
  // Runs before the fixture's members are destroyed, so the process has left the folder by the
  // time dir_ goes.
  void TearDown() override { fs::current_path(previous_); }

  // Returns the message of the EFOpenError that loading name must raise. Exceptions of unrelated
  // classes pass through and fail the test.
  std::string OpenError(const std::string& name) {
    TBitmap picture;
    try {
      LoadFromFile(picture, name);
    } catch (const EFOpenError& e) {
      return e.Message();
    }
    // Records the failure without ending the test; the empty text returned then fails the caller's
    // comparison as well.
    ADD_FAILURE() << "no EFOpenError for " << name;
    return {};
  }

  TempDir dir_;
  fs::path previous_;
};

// Twelve values for 4 × 3 pixels. The mask clears the top byte, which a 24-bit file has no room
// for.
const std::vector<std::uint32_t> kPixels = HashValues(12, 3, 0x00FFFFFF);

TEST_F(BmpFile, LoadsARelativeNameFromTheCurrentFolder) {
  fs::create_directory("pictures");
  WriteBmp24("pictures/sea.bmp", 4, 3, kPixels);
  TBitmap picture;
  LoadFromFile(picture, "pictures/sea.bmp");
  EXPECT_TRUE(HasPixels(picture, 4, 3, kPixels));
}

TEST_F(BmpFile, EmptyFileGivesAnEmptyPicture) {
  WriteBytes("empty.bmp", {});
  TBitmap picture;
  LoadFromFile(picture, "empty.bmp");
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
}

TEST_F(BmpFile, ContentErrorsPassThrough) {
  // Three bytes open without trouble but end inside the 14-byte file header, so the fault is one
  // of reading and not of opening.
  WriteBytes("short.bmp", std::vector<std::uint8_t>{'B', 'M', 0});
  TBitmap picture;
  EXPECT_THROW(LoadFromFile(picture, "short.bmp"), EReadError);
}

struct OpenCase {
  const char* name;
  const char* file_name;
  const char* full_path;  // relative to the test's folder
  // What the system says for the error in the "C" locale set by SetUp; it ends the expected
  // message.
  const char* system_text;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// BmpFile is already a GoogleTest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class BmpOpenError : public BmpFile, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BmpOpenError, NamesTheFullPathAndTheSystemsText) {
  const OpenCase& c = GetParam();
  // Made for every case, though only some use them: plain.bmp, for one, is there to stand where a
  // folder is needed.
  fs::create_directory("folder");
  WriteBytes("plain.bmp", {});
  const std::string full = (dir_.Path() / c.full_path).string();
  EXPECT_EQ(OpenError(c.file_name), "Cannot open file \"" + full + "\". " + c.system_text);
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, BmpOpenError,
    ::testing::Values(OpenCase{"missing", "sea.bmp", "sea.bmp", "No such file or directory"},
                      OpenCase{"missing_in_folder", "folder/ship.bmp", "folder/ship.bmp", "No such file or directory"},
                      OpenCase{"dot_dot_resolved", "folder/../folder/./x.bmp", "folder/x.bmp",
                               "No such file or directory"},
                      OpenCase{"missing_folder", "nowhere/sea.bmp", "nowhere/sea.bmp", "No such file or directory"},
                      OpenCase{"a_folder", "folder", "folder", "Is a directory"},
                      OpenCase{"through_a_file", "plain.bmp/sea.bmp", "plain.bmp/sea.bmp", "Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpFile, AbsoluteNameIsReportedAsGiven) {
  // The name already starts at the root, so the current folder must not be put before it.
  const std::string name = (dir_.Path() / "gone.bmp").string();
  EXPECT_EQ(OpenError(name), "Cannot open file \"" + name + "\". No such file or directory");
}

TEST_F(BmpFile, FileOpenForWritingIsRefusedUntilClosed) {
  WriteBmp24("ship.bmp", 4, 3, kPixels);
  // There is no O_CREAT, so the file must have been written first. The descriptor stays open
  // across the load that must fail.
  const int writer = ::open("ship.bmp", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string full = (dir_.Path() / "ship.bmp").string();
  EXPECT_EQ(OpenError("ship.bmp"), "Cannot open file \"" + full + "\". Text file busy");
  ::close(writer);

  // The same file now loads, which shows that only the open writer stood in the way.
  TBitmap picture;
  LoadFromFile(picture, "ship.bmp");
  EXPECT_TRUE(HasPixels(picture, 4, 3, kPixels));
}

TEST_F(BmpFile, OtherReadersDoNotStandInTheWay) {
  WriteBmp24("ship.bmp", 4, 3, kPixels);
  const int reader = ::open("ship.bmp", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  TBitmap picture;
  // The reader's descriptor is still open here and is closed only after the load.
  LoadFromFile(picture, "ship.bmp");
  ::close(reader);
  EXPECT_TRUE(HasPixels(picture, 4, 3, kPixels));
}

// A session signal pending while the display holds it back ends a wait for
// a pipe's writer, which would otherwise last for ever.
TEST_F(BmpFile, ANamedPipesWaitForItsWriterEndsWithTheSession) {
  ASSERT_EQ(::mkfifo("sea.bmp", 0600), 0);
  TBitmap picture;
  LoadFromBytes(picture, Bmp24(4, 3, kPixels));
  HeldSignals held{SIGTERM};
  ::raise(SIGTERM);
  EXPECT_THROW(LoadFromFile(picture, "sea.bmp"), SessionEnding);
  EXPECT_TRUE(HasPixels(picture, 4, 3, kPixels));
}

// As when the pipe was opened waiting for its writer: a writer that comes
// and goes without a byte leaves an empty file.
TEST_F(BmpFile, ANamedPipeWhoseWriterWritesNothingIsEmpty) {
  PipeWriter writer("sea.bmp", {}, PipeWriter::Comes::Late);
  TBitmap picture;
  LoadFromBytes(picture, Bmp24(4, 3, kPixels));
  LoadFromFile(picture, "sea.bmp");
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace harbor::testing
