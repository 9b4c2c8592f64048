#pragma once

#include <string>

namespace harbor {

// The layer's own words (the failure box's button) come from its message
// catalogue, through gettext, in the user's language; the catalogues are
// made from po/ when building and installed as <share>/locale/<language>/
// LC_MESSAGES/seaships.mo.
inline constexpr char kMessageDomain[] = "seaships";

// Binds the catalogues of the layer to the folder that holds them, in
// UTF-8 whatever the locale's character set.
void BindMessageCatalogues(const std::string& locale_folder);

// "OK" in the user's language, as the desktop's own boxes say it.
std::string OkCaption();

// Whether the user's language is written right to left, so that an
// interface in it is mirrored: its catalogue says so, as GTK's do, by
// translating "default:LTR" as "default:RTL".
bool InterfaceIsRightToLeft();

}  // namespace harbor
