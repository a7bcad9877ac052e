#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing. Usage: install-deps.sh [--bench]
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build make pkg-config python3 libfltk1.3-dev libx11-dev
  # FLTK linked statically: the X libraries it draws on
  libxft-dev libxrender-dev libxcursor-dev libxfixes-dev libxinerama-dev libxext-dev libfontconfig-dev
  # the primary monitor (RandR); sd-bus's header for failures' notifications
  libxrandr-dev libsystemd-dev
  # unit tests
  libgtest-dev libgmock-dev googletest
  # end-to-end tests: X server, window manager, keys, window inspection, opener
  xvfb openbox xdotool x11-utils x11-apps imagemagick xdg-utils file desktop-file-utils wmctrl x11-xkb-utils
  # the same under Wayland compositors, through XWayland (breeze: KWin's window frames)
  weston xwayland mutter kwin-wayland kwin-style-breeze dbus-daemon sway
  # a notification service of the tests' own on a private session bus
  python3-dbus python3-gi
  # the applications a user has running, which the focus tests open targets in, and a terminal
  mousepad firefox-esr xterm
  # the desktops' own openers that xdg-open hands over to: GNOME, Xfce, KDE
  libglib2.0-bin exo-utils kde-cli-tools
  # a clipboard to paste from
  xclip
  # the desktop's settings, font and themes that the window takes its look from
  xsettingsd fonts-cantarell gnome-themes-extra
  # the end-to-end tests' own typist (XTest)
  libxtst-dev
  # ... with X resources (xrdb) and monitors (xrandr) set
  x11-xserver-utils
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # the Windows build and its tests (locales: the definitions the Wine tests
  # build their UTF-8 locale from)
  g++-mingw-w64-x86-64-posix wine64 locales
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(libbenchmark-dev suckless-tools rofi time hyperfine)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Fresh machines come with empty package lists.
if [[ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]]; then
  "${sudo[@]}" apt-get update
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  { "${sudo[@]}" apt-get update && "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
