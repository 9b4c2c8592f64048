#pragma once

#include "harbor/graphics/Bitmap.h"

namespace harbor {

// The programs' icon, as the window manager shows it in title bars and task
// lists: a sailing ship on a blue disc, square, with see-through corners.
constexpr int kProgramIconSize = 48;

// Makes icon the program's icon: kProgramIconSize square, transparent, its
// key colour outside the disc.
void DrawProgramIcon(TBitmap& icon);

}  // namespace harbor
