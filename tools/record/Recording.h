#pragma once

#include <functional>
#include <string_view>

#include "RecordOptions.h"
#include "harbor/display/Display.h"

namespace record {

// One of the programs, as the recorder runs it.
struct RecordedProgram {
  std::string_view Name;
  // The interval of the program's Timer1, from its window description: a
  // tick is one of these on the virtual clock, which starts with the timer.
  harbor::Milliseconds Interval;
  PicturesOption Pictures;
  std::function<int(harbor::Display& display, std::string_view program_path)> Run;
};

// The whole of a recorder's main: runs the program on a headless display
// until its given tick has been handled and presented, writing every frame
// (FrameRecorder). Returns 0, 1 when the program could not be recorded
// (its pictures do not load, it showed a failure, a frame could not be
// written) with the reason on stderr, or 2 for a wrong command line.
int RecordMain(int argc, char** argv, const RecordedProgram& program);

}  // namespace record
