#!/usr/bin/env bash
# Installs, with apt-get and only when missing, the Debian packages that one
# kind of work needs. Safe to run again. Waits for a package manager that is
# busy (another apt-get, an unattended upgrade) rather than failing.
#
#   tools/setup.sh run       building and running the programs (tools/run.sh)
#   tools/setup.sh package   that, and building the Debian package (tools/package.sh)
#   tools/setup.sh test      all of it, and the tests, benchmarks and checks (tools/test.sh)
set -euo pipefail

run=(
  build-essential cmake ninja-build pkg-config scdoc
  # the displays (X11 on xcb; Wayland on libwayland with its protocols,
  # libdecor and the plugin that draws its frames, xkbcommon, libXcursor
  # for the pointer's arrow), the text in our windows, the desktop's icons
  libxcb1-dev libxcb-shm0-dev libxcb-icccm4-dev libxcb-ewmh-dev libxcb-keysyms1-dev libxcb-xrm-dev
  libwayland-dev wayland-protocols libdecor-0-dev libdecor-0-plugin-1-cairo libxkbcommon-dev
  libxcursor-dev
  libfreetype-dev libfontconfig-dev fonts-liberation libpng-dev
  # text in every script: bidirectional ordering, itemisation and shaping
  # (libraqm on FriBidi and HarfBuzz), line breaks (libunibreak), and the
  # message catalogues (gettext's msgfmt)
  libraqm-dev libharfbuzz-dev libfribidi-dev libunibreak-dev gettext
  # where there is no display: a virtual X server, a window manager and a
  # screenshot of the program's window
  xvfb openbox x11-apps x11-utils imagemagick
)
package=(dpkg-dev debhelper)
test=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # wlroots' protocols: the tests' pointer on sway (tests/e2e/virtual_pointer)
  librust-wayland-protocols-dev
  # the locales of the text tests (localedef), and fonts they lay out with: Arabic and Hebrew (DejaVu), CJK,
  # Devanagari, colour emoji
  locales fonts-dejavu-core fonts-droid-fallback fonts-lohit-deva fonts-noto-color-emoji
  # independent decoders the reader is held against
  python3-pil
  # the plain SDL program the benchmarks compare with, and their watch for
  # a first frame on X11; their counts of instructions and of files opened
  libsdl2-dev libx11-dev valgrind strace
  # X tools for end-to-end tests; xauth for a server that lets in only the
  # holders of its cookie
  xdotool x11-xserver-utils wmctrl xauth
  # Wayland compositors with no X server for the same tests: sway, which
  # draws frames, with its screenshot and virtual keyboard tools; weston,
  # which leaves them to libdecor
  sway grim wtype weston
  # the cursor theme the Wayland tests' arrow comes from
  adwaita-icon-theme
  # checks of the installed files and of the package
  desktop-file-utils appstream lintian librsvg2-bin
  # the animated pictures: lossless animated WebP, checked with Pillow
  webp
)

# The locales the text tests show the failure box in, made where missing.
test_locales=(ja_JP zh_CN ar_EG he_IL hi_IN de_DE)

case "${1:-}" in
  run) wanted=("${run[@]}") ;;
  package) wanted=("${run[@]}" "${package[@]}") ;;
  test) wanted=("${run[@]}" "${package[@]}" "${test[@]}") ;;
  *) sed -n '2,8p' "$0" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# localedef writes the locale archive, as locale-gen does, without editing
# the machine's list of locales to generate.
make_locales() {
  local name
  for name in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$name.utf-\?8" && continue
    echo "setup: making the locale $name.UTF-8"
    "${sudo[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
}

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  [[ $1 != test ]] || make_locales
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_seconds=600
# apt-get waits for dpkg's lock when told to; the package lists' lock,
# which "update" takes, it does not wait for, so that is tried again.
deadline=$((SECONDS + wait_seconds))
until out=$("${sudo[@]}" apt-get -q -o DPkg::Lock::Timeout="$wait_seconds" update 2>&1); do
  if ! grep -q 'Could not get lock' <<<"$out" || ((SECONDS >= deadline)); then
    printf '%s\n' "$out" >&2
    exit 1
  fi
  echo "setup: the package manager is busy; waiting"
  sleep 5
done
"${sudo[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout="$wait_seconds" \
  "${missing[@]}"
[[ $1 != test ]] || make_locales
