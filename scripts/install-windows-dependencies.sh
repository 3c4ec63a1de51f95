#!/usr/bin/env bash
# Installs the Debian 12 packages that the Windows build and its tests need: MinGW-w64 to
# compile, wine to run the tests, and what the cross-built Qt is made from (the source of
# Debian's qt6-base through a deb-src entry, the host tools of Debian's own Qt).
# Quick when all is there: apt is only asked when something is missing.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    wine wine64
    # Qt's host tools (moc, rcc, uic) of the same version as the cross-built Qt
    qt6-base-dev qt6-base-dev-tools cmake ninja-build
    # fetching and unpacking the source package
    dpkg-dev xz-utils
    # the wine tests: a private cupsd for winspool, a real X server for the windows, and the
    # zip of the portable folder
    cups-daemon cups-client xvfb xauth xdotool zip unzip
    # a picture of the screen when a test of the window fails; netpbm also makes the program's
    # Windows icon
    x11-apps netpbm
    # Arial's widths under wine (Liberation Sans stands in for it in the wine prefixes)
    fonts-liberation
)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

# Source packages: a deb-src entry of our own beside the machine's entries, pointing at the
# same archive as the binary packages, so apt-get source finds qt6-base of the installed Qt.
sources=/etc/apt/sources.list.d/dravenholt-deb-src.sources
added_sources=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
        'Suites: bookworm bookworm-updates' 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        "${sudo[@]}" tee "$sources" >/dev/null
    added_sources=1
fi

if ((${#missing[@]} == 0 && added_sources == 0)); then
    exit 0
fi

"${sudo[@]}" apt-get update
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
fi
