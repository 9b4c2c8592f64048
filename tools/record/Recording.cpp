#include "Recording.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <string>

#include "FrameRecorder.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/display/headless/HeadlessDisplay.h"
#include "harbor/graphics/Bitmap.h"

namespace record {

namespace {

void PrintUsage(const RecordedProgram& program) {
  std::cerr << "usage: record_" << program.Name << " --ticks N [--frame LEFT,RIGHT,TOP,BOTTOM]"
            << (program.Pictures == PicturesOption::Required ? " --pictures FOLDER" : "")
            << " OUTPUT_FOLDER\n";
}

// The program would report a picture it cannot load in its failure box; the
// recorder says why at once instead, in the same words.
void StartInPicturesFolder(const std::filesystem::path& folder) {
  std::filesystem::current_path(folder);
  for (const char* name : {"sea.bmp", "ship.bmp"}) {
    harbor::TBitmap picture;
    harbor::LoadFromFile(picture, name);
  }
}

int Record(const RecordOptions& options, const RecordedProgram& program) {
  std::filesystem::create_directories(options.Output);
  if (options.Pictures) StartInPicturesFolder(*options.Pictures);
  harbor::HeadlessDisplay::Options screen;
  screen.Frame = options.Frame;
  harbor::HeadlessDisplay display(screen);
  FrameRecorder recorder(display, options.Output);
  // The clock stops at the last tick: its handler and repaint run at that
  // very moment, and nothing after it does.
  display.EndAt(program.Interval * options.Ticks);
  program.Run(display, program.Name);
  recorder.WriteList();
  if (recorder.BoxShown())
    throw harbor::Exception(std::string(program.Name) + " showed its failure message box");
  std::cout << recorder.Frames() << " frames of " << program.Name << " in "
            << options.Output.string() << '\n';
  return 0;
}

}  // namespace

int RecordMain(int argc, char** argv, const RecordedProgram& program) {
  std::setlocale(LC_ALL, "");
  RecordOptions options;
  try {
    options = ParseRecordOptions(argc, argv, program.Pictures);
  } catch (const harbor::Exception& error) {
    std::cerr << "record_" << program.Name << ": " << error.Message() << '\n';
    PrintUsage(program);
    return 2;
  }
  try {
    return Record(options, program);
  } catch (const std::exception& error) {
    std::cerr << "record_" << program.Name << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace record
