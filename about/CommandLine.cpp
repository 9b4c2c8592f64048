/*
 * Settles from the arguments alone whether a program runs or ends at once with a status. A lone
 * --help or --version is matched first, then options in argument order, and operands are counted
 * last, so a bad option is reported ahead of a wrong count. Refusals share one helper, which
 * returns 2.
 */
#include "CommandLine.h"

#include <string>

#include "SeashipsVersion.h"

namespace seaships {

namespace {

void WriteUsage(const ProgramAbout& about, std::ostream& out) {
  if (about.Operands.empty()) {
    out << "Usage: " << about.Name << " [--help | --version]\n";
  } else {
    out << "Usage: " << about.Name << ' ' << about.Operands << '\n'
        << "       " << about.Name << " --help | --version\n";
  }
}

int Refuse(const ProgramAbout& about, const std::string& reason, std::ostream& err) {
  if (!reason.empty()) err << about.Name << ": " << reason << '\n';
  WriteUsage(about, err);
  return 2;
}

// A lone "-" or an empty string counts as an operand; the size test also keeps argument[0] in
// bounds.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

std::optional<int> AnswerCommandLine(std::span<char* const> arguments, const ProgramAbout& about,
                                     std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help") {
    WriteUsage(about, out);
    out << '\n'
        << about.Summary << '\n'
        << "  --help     show this help and exit\n"
        << "  --version  show the version and exit\n";
    return 0;
  }
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
    out << about.Name << ' ' << SEASHIPS_VERSION << '\n';
    return 0;
  }
  for (const std::string_view argument : arguments) {
    // Matches only beside other arguments, since the lone forms have returned above.
    if (argument == "--help" || argument == "--version")
      return Refuse(about, '"' + std::string(argument) + "\" takes no other arguments", err);
    if (IsOption(argument))
      return Refuse(about, "unknown option \"" + std::string(argument) + '"', err);
  }
  const int count = int(arguments.size());
  // With MaxOperands 1 and three operands, arguments[1], the first surplus one, is named.
  if (count > about.MaxOperands)
    return Refuse(about, "unexpected argument \"" + std::string(arguments[about.MaxOperands]) + '"',
                  err);
  if (count < about.MinOperands) return Refuse(about, "", err);
  return std::nullopt;
}

}  // namespace seaships
