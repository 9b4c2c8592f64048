#!/usr/bin/python3
"""The picture layer stands below the BMP reader: nothing in graphics/
includes a header of bmp/, and no member of a class that graphics/ declares
is defined in bmp/. So a picture is whole without the reader, and whoever
looks for a member of TBitmap finds it where TBitmap is.

usage: layering_test.py SOURCE_DIR
"""

import os
import re
import sys


def sources(folder, suffixes):
    for name in sorted(os.listdir(folder)):
        if name.endswith(suffixes):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as text:
                yield path, text.read()


def upward_includes(graphics):
    return [f"{path}: includes {m.group(1)}"
            for path, text in sources(graphics, (".h", ".cpp"))
            for m in re.finditer(r'^#include "(harbor/bmp/[^"]+)"', text, re.MULTILINE)]


def foreign_definitions(graphics, bmp):
    classes = {m.group(1)
               for _, text in sources(graphics, (".h",))
               for m in re.finditer(r"^(?:class|struct) (\w+)", text, re.MULTILINE)}
    # A definition starts at the left margin; calls inside a body are indented.
    definition = re.compile(r"^(?:[\w:<>,&*]+ +)*(" + "|".join(sorted(classes)) + r")::(~?\w+)\s*\(",
                            re.MULTILINE)
    return [f"{path}: defines {m.group(1)}::{m.group(2)}"
            for path, text in sources(bmp, (".cpp", ".h"))
            for m in definition.finditer(text)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lib = os.path.join(sys.argv[1], "lib", "harbor")
    graphics, bmp = os.path.join(lib, "graphics"), os.path.join(lib, "bmp")
    faults = upward_includes(graphics) + foreign_definitions(graphics, bmp)
    for fault in faults:
        print("FAILED", fault)
    print(f"{len(faults)} faults in the direction from bmp/ down to graphics/")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
