#!/usr/bin/env bash
# Sets up, builds and runs a program on the bundled sample pictures.
#
#   tools/run.sh            seablit, in a folder holding assets/sea.bmp and ship.bmp
#   tools/run.sh seaslide   seaslide, which carries its pictures inside
#
# With no display to show the window on, the program runs for a few seconds
# on a private virtual display instead, and a screenshot is saved.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
program=${1:-seablit}
case "$program" in
  seablit) folder=blit frame=372x292+241+190 ;;
  seaslide) folder=slide frame=338x308+192+114 ;;
  *) echo "usage: tools/run.sh [seablit|seaslide]" >&2; exit 2 ;;
esac

bash tools/setup.sh run
# A build made here has no tests or benchmarks, whose libraries setup.sh
# "run" leaves out; one made by tools/test.sh keeps them. Everything is
# built, so that cmake --install build works afterwards.
if [[ -f build/CMakeCache.txt ]]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DSEA_BENCH=OFF >/dev/null
fi
cmake --build build
binary="$root/build/$folder/$program"

# seablit reads its pictures from the folder it is started in.
cd "$root/assets"

if [[ -n ${DISPLAY-} || -n ${WAYLAND_DISPLAY-} ]]; then
  exec "$binary"
fi

shot="$root/build/$program-screenshot.png"
echo "No display here: running $program for 5 s on a virtual display."
"$root/tests/e2e/with-xvfb.sh" --wm -- bash -c '
  "$1" & pid=$!
  sleep 5
  xwd -root -silent | convert xwd:- -crop "$3" +repage "$2"
  kill -TERM "$pid"
  wait "$pid"
' run "$binary" "$shot" "$frame"
echo "Screenshot saved: $shot"
