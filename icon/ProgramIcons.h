#pragma once

#include "IconDrawing.h"

namespace seaships {

// Each program's icon, for its windows and for the desktop's icon theme.
// They differ in outline and colour so that a menu tells them apart:
// seablit's is a sailing ship on a round blue badge, seaslide's a steamer
// sliding over an evening sea in a landscape frame.
const IconDrawing& SeablitIcon();
const IconDrawing& SeaslideIcon();

}  // namespace seaships
