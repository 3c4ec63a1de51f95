#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Dravenholt need.
# Quick when they are all there: apt is only asked when something is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # the office: its UNO SDK to build the automation module, and Calc to load and print
    libreoffice-dev libreoffice-core libreoffice-calc
    # printing through CUPS
    libcups2-dev cups-client
    # run: the X11 platform plugin, image readers for the cursor files, Arial's metric twin
    qt6-qpa-plugins libqt6gui6 fonts-liberation
    # tests: a private CUPS scheduler, pdftotext to read back what reached a queue, a real X
    # server without a screen, xdotool to work the window there and xprop to tell its kind
    cups-daemon poppler-utils xvfb xauth xdotool x11-utils desktop-file-utils procps
    # to send a window the close request a window manager sends
    libxcb1-dev
    # zip and unzip to repack the samples the same way every build, and to give a macro workbook
    # made by the office the code name of its workbook
    zip unzip
    # the format check of the test run
    clang-format git
    # the program icon's scalable picture
    qt6-svg-dev
    # Qt's own texts in the desktop's language (the package recommends them; a test reads them)
    qt6-translations-l10n
    # the Debian package: dpkg-buildpackage and debhelper, dpkg-buildflags for the hardening
    # flags of every build, gzip for its documents; its test checks it with lintian, the
    # metainfo with appstreamcli, the hardening with hardening-check (devscripts), and installs
    # and removes it with apt
    dpkg-dev debhelper devscripts file gzip lintian appstream
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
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
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
