#!/usr/bin/env bash
# Builds the Debian package of both programs with CPack and prints its path
# as the last line:
#
#   tools/package.sh        writes build/seaships_<version>_<arch>.deb
#
# The build has a folder of its own, build-deb/, and Debian's compiler and
# linker flags (dpkg-buildflags, with all hardening), warnings as errors.
# Everything but the path goes to standard error, so deb=$(tools/package.sh)
# works.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS; the preprocessor's flags (fortify) go with the
# compiler's.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DSEA_WERROR=ON -DBUILD_TESTING=OFF \
  -DSEA_BENCH=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >&2
cmake --build build-deb >&2

made=$(cd build-deb && cpack -G DEB | tee /dev/stderr | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[[ -f $made ]] || { echo "package: cpack made no package" >&2; exit 1; }
mkdir -p build
cp "$made" build/
echo "$root/build/$(basename "$made")"
