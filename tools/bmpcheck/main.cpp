// bmpcheck FILE [OUT.ppm] (or --help, --version): reads FILE once, through
// the reader seablit loads its pictures with, says what it holds and, given
// OUT, writes its pixels as a PPM picture. The description comes from the same bytes as the
// pixels, so pipes, devices and /dev/stdin are described right. On failure
// the last line on standard error is the message the user would be shown,
// and the exit code is 1.

#include <clocale>
#include <exception>
#include <iostream>
#include <optional>
#include <span>

#include "BmpDescription.h"
#include "CommandLine.h"
#include "PpmWriter.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/core/Exceptions.h"

namespace {

constexpr seaships::ProgramAbout kAbout{
    .Name = "bmpcheck",
    .Operands = "FILE [OUT.ppm]",
    .MinOperands = 1,
    .MaxOperands = 2,
    .Summary = "Loads FILE as seablit loads its pictures and prints its size and format; given\n"
               "OUT.ppm, also writes its pixels there. On failure the last line on standard\n"
               "error is the message seablit would show, and the status is 1. Name a file\n"
               "whose name begins with \"-\" as ./-name.\n"};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (const auto status = seaships::AnswerCommandLine(std::span(argv + 1, argv + argc), kAbout,
                                                      std::cout, std::cerr))
    return *status;
  try {
    const std::optional<harbor::BmpPicture> read = harbor::ReadBmpFile(argv[1]);
    std::cout << (read ? bmpcheck::Describe(read->Info) : "0 x 0, empty file") << '\n';
    if (argc == 3) {
      if (read)
        bmpcheck::WritePpm(argv[2], read->Info.Width, read->Info.Height, read->Pixels);
      else
        bmpcheck::WritePpm(argv[2], 0, 0, {});
    }
  } catch (const harbor::Exception& e) {
    std::cerr << e.Message() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
