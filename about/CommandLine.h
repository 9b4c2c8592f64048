#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace seaships {

// What a program of ours tells of itself on its command line.
struct ProgramAbout {
  std::string_view Name = {};
  // The operands after the name in the usage line, "" for a program that
  // takes none, and how many it takes.
  std::string_view Operands = {};
  int MinOperands = 0;
  int MaxOperands = 0;
  // What it does, in a few lines, each ending in a line break.
  std::string_view Summary = {};
};

// Answers the options every program of ours takes, given its arguments
// (without its name): --help alone writes the usage, the summary and the
// options to out, and --version alone the name and version; both give
// status 0. Any other argument beginning with "-", or more or fewer
// operands than the program takes, writes the reason and the usage as
// lines to err and gives status 2. Otherwise none: the program runs.
std::optional<int> AnswerCommandLine(std::span<char* const> arguments, const ProgramAbout& about,
                                     std::ostream& out, std::ostream& err);

}  // namespace seaships
