#pragma once

#include <filesystem>
#include <optional>

#include "harbor/display/Display.h"

namespace record {

// What one recording is asked for on the command line.
struct RecordOptions {
  int Ticks = 0;
  std::filesystem::path Output;
  // The folder seablit is started in, where it finds sea.bmp and ship.bmp.
  std::optional<std::filesystem::path> Pictures;
  // The window manager's frame, which makes the client area smaller than
  // the window's described outer size, as on a desktop.
  harbor::FrameExtents Frame;
};

enum class PicturesOption { Required, Refused };

// Reads --ticks N, --frame LEFT,RIGHT,TOP,BOTTOM (the order of
// _NET_FRAME_EXTENTS), --pictures FOLDER and the output folder. Throws
// harbor::Exception naming the first argument it cannot use.
RecordOptions ParseRecordOptions(int argc, char** argv, PicturesOption pictures);

}  // namespace record
