// The options every program of ours answers, and the command lines it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SeashipsVersion.h"

namespace seaships {
namespace {

// No operand bounds are given here, so the defaults apply, and the cases below expect even a
// single operand to be refused.
constexpr ProgramAbout kNoOperands{.Name = "prog", .Summary = "Does a thing.\n"};
constexpr ProgramAbout kOneOrTwo{
    .Name = "check", .Operands = "FILE [OUT]", .MinOperands = 1, .MaxOperands = 2,
    .Summary = "Checks FILE.\n"};

const std::string kNoOperandsUsage = "Usage: prog [--help | --version]\n";
// The second line is indented by the width of "Usage: " so that both forms start in the same
// column.
const std::string kOneOrTwoUsage =
    "Usage: check FILE [OUT]\n"
    "       check --help | --version\n";
const std::string kOptions =
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

struct Answer {
  // Empty means the program should go on and run. A value is the exit status to end with: 0 after
  // an answer, 2 after a refusal.
  std::optional<int> status;
  std::string out;
  std::string err;
};

// The arguments are taken by value because the call wants writable char pointers. They point into
// this copy, which outlives the call. The program's own name is not among them: an empty list
// stands for a bare command.
Answer Answered(const ProgramAbout& about, std::vector<std::string> arguments) {
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  std::ostringstream out, err;
  const auto status = AnswerCommandLine(pointers, about, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, AnswersOrRefusesOrLetsTheProgramRun) {
  struct Case {
    const char* name;
    const ProgramAbout& about;
    std::vector<std::string> arguments;
    std::optional<int> status;
    std::string out;
    std::string err;
  };
  const std::string version = std::string("prog ") + SEASHIPS_VERSION + "\n";
  // Answers go to the first stream and refusals to the second, so no case fills both. A refusal
  // names the offending argument and then shows the usage, but too few operands leave nothing to
  // name and give the usage alone. Help puts a blank line on either side of the summary, whose own
  // newline is the first of the "\n\n".
  const Case cases[] = {
      {"nothing: the program runs", kNoOperands, {}, std::nullopt, "", ""},
      {"--help", kNoOperands, {"--help"}, 0, kNoOperandsUsage + "\nDoes a thing.\n\n" + kOptions, ""},
      {"--help of a program with operands", kOneOrTwo, {"--help"}, 0,
       kOneOrTwoUsage + "\nChecks FILE.\n\n" + kOptions, ""},
      {"--version", kNoOperands, {"--version"}, 0, version, ""},
      {"an operand where none is taken", kNoOperands, {"sea.bmp"}, 2, "",
       "prog: unexpected argument \"sea.bmp\"\n" + kNoOperandsUsage},
      {"an unknown option", kNoOperands, {"-x"}, 2, "",
       "prog: unknown option \"-x\"\n" + kNoOperandsUsage},
      {"--help with more", kNoOperands, {"--help", "--version"}, 2, "",
       "prog: \"--help\" takes no other arguments\n" + kNoOperandsUsage},
      {"operands in range: the program runs", kOneOrTwo, {"a.bmp", "b.ppm"}, std::nullopt, "", ""},
      {"a lone dash is an operand", kOneOrTwo, {"-"}, std::nullopt, "", ""},
      {"too few operands", kOneOrTwo, {}, 2, "", kOneOrTwoUsage},
      {"too many operands", kOneOrTwo, {"a", "b", "c"}, 2, "",
       "check: unexpected argument \"c\"\n" + kOneOrTwoUsage},
      {"an option among operands", kOneOrTwo, {"a.bmp", "--help"}, 2, "",
       "check: \"--help\" takes no other arguments\n" + kOneOrTwoUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = Answered(c.about, c.arguments);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.out, c.out);
    EXPECT_EQ(answer.err, c.err);
  }
}

}  // namespace
}  // namespace seaships
