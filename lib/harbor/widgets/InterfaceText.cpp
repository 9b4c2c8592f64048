#include "harbor/widgets/InterfaceText.h"

#include <libintl.h>

namespace harbor {

void BindMessageCatalogues(const std::string& locale_folder) {
  bindtextdomain(kMessageDomain, locale_folder.c_str());
  bind_textdomain_codeset(kMessageDomain, "UTF-8");
}

std::string OkCaption() {
  // TRANSLATORS: the button of the failure message box, as the desktop's
  // own message boxes call it in your language.
  return dgettext(kMessageDomain, "OK");
}

bool InterfaceIsRightToLeft() {
  // TRANSLATORS: "default:RTL" where your language is written right to
  // left, as GTK's catalogues have it; "default:LTR" otherwise.
  return std::string(dgettext(kMessageDomain, "default:LTR")) == "default:RTL";
}

}  // namespace harbor
