// The display's pixels per inch as the X resources give them.
#include <gtest/gtest.h>

#include <xcb/xcb_xrm.h>

#include "harbor/display/xcb/XftDpi.h"

namespace harbor::testing {
namespace {

TEST(XftDpi, ComesFromTheResourcesOrIs96) {
  struct Case {
    const char* resources;
    int expected;
  };
  const Case cases[] = {
      {nullptr, 96},
      {"", 96},
      {"Xft.dpi:\t120\n", 120},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
      {"Xft.dpi: 144.5\n", 145},
      {"Xft.dpi: 95.4\n", 95},
      // Resources match by pattern and by class, as every X program reads them.
      {"*dpi: 110\n", 110},
      {"Xft.Dpi: 130\n", 130},
      {"Xft.dpi: 120 \n", 120},
      {"Xcursor.size: 24\n", 96},
      {"Xft.dpi: high\n", 96},
      {"Xft.dpi: 120px\n", 96},
      {"Xft.dpi: 0\n", 96},
      {"Xft.dpi: -120\n", 96},
      {"Xft.dpi:\n", 96},
  };
  for (const Case& c : cases) {
    xcb_xrm_database_t* resources = c.resources ? xcb_xrm_database_from_string(c.resources) : nullptr;
    EXPECT_EQ(PixelsPerInchFromResources(resources), c.expected)
        << (c.resources ? c.resources : "no resources");
    xcb_xrm_database_free(resources);
  }
}

}  // namespace
}  // namespace harbor::testing
