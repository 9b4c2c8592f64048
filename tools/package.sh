#!/usr/bin/env bash
# Builds the Debian package as a distribution would, with dpkg-buildpackage
# and debhelper (debian/), from a copy of the source tree, which stays as it
# was; prints the package's path as the last line:
#
#   tools/package.sh [FOLDER]
#
# writes FOLDER/seaships_<version>_<arch>.deb, with its debug symbols, the
# .buildinfo and the .changes beside it; FOLDER is build-deb/ unless given.
# The build has Debian's compiler and linker flags with all hardening, and
# warnings are errors. Everything but the path goes to standard error, so
# deb=$(tools/package.sh) works.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")

bash tools/setup.sh package >&2

# The copy holds what git holds, with this tree's changes (or, outside a
# git checkout, everything but the build folders).
source="$out/source"
rm -rf "$source"
mkdir -p "$source"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$source"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$source"
fi

rm -f "$out"/seaships_* "$out"/seaships-dbgsym_*
# The flags a user adds on top of the package's own (dpkg-buildflags(1)).
export DEB_CXXFLAGS_APPEND=-Werror
(cd "$source" && dpkg-buildpackage -us -uc -b) >&2

deb=$(ls "$out"/seaships_*.deb)
rm -rf "$source"
echo "$deb"
