/*
 * Turns a recorder's command line into RecordOptions in one pass that takes the arguments in any
 * order, then checks that the required ones were given. The two helpers parse the numbers, and
 * each problem they or the loop find leaves as a harbor::Exception.
 */
#include "RecordOptions.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "harbor/core/Exceptions.h"

namespace record {

namespace {

int ParseCount(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what refuses "12x".
  // Empty text and overflow come back as errors.
  if (error != std::errc() || end != text.data() + text.size() || value < 0)
    throw harbor::Exception("Invalid " + std::string(what) + ": \"" + std::string(text) + "\"");
  return value;
}

harbor::FrameExtents ParseFrame(std::string_view text) {
  std::vector<int> sides;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the count is still larger than what remains, so substr takes the
    // rest. An empty side, as in "1,2,,4", fails in ParseCount.
    sides.push_back(ParseCount(text.substr(start, comma - start), "frame side"));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (sides.size() != 4)
    throw harbor::Exception("Invalid frame: \"" + std::string(text) +
                            "\" (give LEFT,RIGHT,TOP,BOTTOM)");
  // The text order differs from the field order: "1,2,30,4" gives Left 1, Right 2, Top 30 and
  // Bottom 4.
  return {.Left = sides[0], .Top = sides[2], .Right = sides[1], .Bottom = sides[3]};
}

}  // namespace

RecordOptions ParseRecordOptions(int argc, char** argv, PicturesOption pictures) {
  RecordOptions options;
  // Tells a missing --ticks from --ticks 0, which is accepted.
  bool ticks_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--ticks" && has_value) {
      options.Ticks = ParseCount(argv[++i], "tick count");
      ticks_given = true;
    } else if (argument == "--frame" && has_value) {
      options.Frame = ParseFrame(argv[++i]);
    } else if (argument == "--pictures" && has_value && pictures == PicturesOption::Required) {
      options.Pictures = std::filesystem::absolute(argv[++i]);
    } else if (!argument.starts_with("-") && options.Output.empty()) {
      // Made absolute now because Record may change the current folder before the frames are
      // written. A second folder falls through to the throw, as does an option lacking its value.
      options.Output = std::filesystem::absolute(argument);
    } else {
      throw harbor::Exception("Unexpected argument \"" + std::string(argument) + "\"");
    }
  }
  if (!ticks_given) throw harbor::Exception("No tick count given (--ticks N)");
  if (options.Output.empty()) throw harbor::Exception("No output folder given");
  if (pictures == PicturesOption::Required && !options.Pictures)
    throw harbor::Exception("No pictures folder given (--pictures FOLDER)");
  return options;
}

}  // namespace record
