"""The shared libraries a program needs, as readelf lists them, hold none of
a real display's: the library that opens the screen is the programs' alone.

    links_test.py PROGRAM"""

import re
import subprocess
import sys

REAL_DISPLAYS = re.compile(r"^lib(wayland-|xcb|decor|xkbcommon)")

needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                    subprocess.run(["readelf", "-d", sys.argv[1]], capture_output=True,
                                   check=True, text=True).stdout)
found = [library for library in needed if REAL_DISPLAYS.match(library)]
if not needed or found:
    print(f"{sys.argv[1]} needs {', '.join(found) or 'no libraries at all'}")
    sys.exit(1)
