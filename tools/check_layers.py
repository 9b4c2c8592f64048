#!/usr/bin/python3
"""Holds the layer to the direction its build declares. A file of a folder of
lib/harbor, or of a program, may include the headers of its own folder and of
the folders its library links (the table below, kept as the CMakeLists.txt
files say), and nothing else of the layer. And no member of a class that one
folder declares is defined in another, so whoever looks for a member finds it
where its class is.

usage: check_layers.py SOURCE_DIR
"""

import os
import re
import sys

# A folder, and the folders whose headers it may include besides its own:
# its target_link_libraries.
MAY_USE = {
    "lib/harbor/core": [],
    "lib/harbor/graphics": ["core"],
    "lib/harbor/bmp": ["graphics", "core"],
    "lib/harbor/text": ["graphics", "core"],
    "lib/harbor/display": ["graphics"],
    "lib/harbor/display/headless": ["display", "graphics", "core"],
    "lib/harbor/display/common": ["display", "graphics", "core"],
    "lib/harbor/display/xcb": ["display/common", "display", "graphics", "core"],
    "lib/harbor/display/wayland": ["display/common", "display", "text", "graphics", "core"],
    "lib/harbor/display/screen": ["display", "display/wayland", "display/xcb", "core"],
    "lib/harbor/widgets": ["text", "graphics", "core"],
    "lib/harbor/app": ["display", "widgets", "text", "graphics", "core"],
    "lib/harbor/description": ["app", "bmp", "text", "graphics", "core"],
    "lib/harbor/program": ["app", "widgets", "display", "display/screen", "core"],
    "about": [],
    "icon": ["graphics"],
    "blit": ["program", "app", "description", "display", "bmp", "graphics", "core"],
    "slide": ["program", "app", "description", "display", "core"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"harbor/([^"]+)/[^/"]+"', re.MULTILINE)
SOURCE = (".h", ".cpp")


def files_of(root, folder):
    path = os.path.join(root, folder)
    for name in sorted(os.listdir(path)):
        if name.endswith(SOURCE):
            with open(os.path.join(path, name), encoding="utf-8") as text:
                yield f"{folder}/{name}", text.read()


def stray_includes(root):
    faults = []
    for folder, allowed in MAY_USE.items():
        own = folder.removeprefix("lib/harbor/")
        for path, text in files_of(root, folder):
            for match in INCLUDE.finditer(text):
                layer = match.group(1)
                if layer != own and layer not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{path}:{line}: includes harbor/{layer}/, "
                                  f"which {folder} does not link")
    return faults


def foreign_definitions(root):
    layers = [folder for folder in MAY_USE if folder.startswith("lib/")]
    declared = {}
    for folder in layers:
        for path, text in files_of(root, folder):
            if path.endswith(".h"):
                for m in re.finditer(r"^(?:class|struct) (\w+)\b(?!;)", text, re.MULTILINE):
                    declared[m.group(1)] = folder
    # A definition starts at the left margin; calls inside a body are indented.
    definition = re.compile(r"^(?:[\w:<>,&*]+ +)*(\w+)::(~?\w+)\s*\(", re.MULTILINE)
    faults = []
    for folder in layers:
        for path, text in files_of(root, folder):
            for m in definition.finditer(text):
                home = declared.get(m.group(1))
                if home and home != folder:
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append(f"{path}:{line}: defines {m.group(1)}::{m.group(2)}, "
                                  f"which {home} declares")
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    faults = stray_includes(root) + foreign_definitions(root)
    for fault in faults:
        print("FAILED", fault)
    print(f"{len(faults)} faults in the direction of the layer's folders")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
