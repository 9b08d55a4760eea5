#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Kelvarin needs to build, run and test, if any are missing.
# Works as root or as a user with sudo.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev libgtest-dev libgmock-dev clang-format
    # the X server's own interface (libxcb): the window manager's name
    libxcb1-dev
    # benchmarks: Google Benchmark; the first-paint watcher (DAMAGE, X-Resource); callgrind
    libbenchmark-dev libxdamage-dev libxres-dev valgrind
    # the fuzz targets (libFuzzer comes with clang's runtime libraries)
    clang libclang-rt-dev
    # the window font's substitute
    fonts-liberation
    # tests of the real program on a real X server
    xvfb xauth xdotool xclip openbox x11-utils x11-apps imagemagick dbus dbus-x11
    # the threads of a program that never shows its window, read when an end-to-end run times out
    gdb
    # accessibility checks from outside
    at-spi2-core python3-pyatspi
    # the screen reader itself, speaking through speech-dispatcher into libao's null driver
    orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng
    # the program on Wayland: Qt's Wayland platform and a compositor to test it on
    qt6-wayland weston
    # the desktops' own window managers and compositors (GNOME's mutter, KDE's KWin with its
    # frame), the requests a taskbar sends (wmctrl), mutter's and KWin's interfaces on the bus
    mutter kwin-x11 kwin-wayland kwin-style-breeze wmctrl python3-dbus
    # packaging checks
    desktop-file-utils appstream dpkg-dev file lintian
    # the manual page: what man renders it with, and a second, stricter checker
    groff-base mandoc
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
