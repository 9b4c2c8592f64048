#pragma once

#include "harbor/graphics/Bitmap.h"

namespace seaships {

// The icon both programs give their windows and install for the desktop's
// icon theme: a sailing ship on a blue disc, square, with see-through
// corners. Drawn rather than stored, so the window's icon and the theme's
// come from the same pixels.
constexpr int kShipIconSize = 48;

// Makes icon the ship icon: kShipIconSize square, transparent, its key
// colour outside the disc.
void DrawShipIcon(harbor::TBitmap& icon);

}  // namespace seaships
