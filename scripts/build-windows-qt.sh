#!/usr/bin/env bash
# Cross-builds Qt for Windows (Core, Gui, Widgets, Test) from the source of Debian's qt6-base,
# the same version as the host's Qt whose moc, rcc and uic it uses, with MinGW-w64. The result
# is kept in a cache folder, so only the first run builds (32 minutes on an idle two-core
# machine); later runs print its path at once. Prints the install prefix on its last line.
#
#   DRAVENHOLT_CACHE   the cache folder (default: $XDG_CACHE_HOME/dravenholt or ~/.cache/dravenholt)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
cache=${DRAVENHOLT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravenholt}
prefix=$cache/qt-$upstream-mingw-w64
# The options below, hashed: a change to them builds afresh into a new prefix.
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # only what the program and its tests use: no network, SQL, XML, D-Bus, printing (the
    # office prints), concurrency helpers, OpenGL widgets or accessibility bridges beyond Qt's own
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl_widgets=OFF
    -DFEATURE_testlib_selfcover=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_vulkan=OFF
    # the system's font engine (GDI, Qt's default there) and the one platform plugin that draws
    # the windows; the DirectWrite font database of 6.4.2 is built only with the Direct2D plugin
    -DFEATURE_direct2d=OFF -DFEATURE_freetype=OFF -DFEATURE_directwrite3=OFF
    # widgets, dialogs and text formats the program never shows (its file and input dialogs,
    # message boxes, list, combo and progress bar need none of them)
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_toolbox=OFF -DFEATURE_wizard=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_splashscreen=OFF -DFEATURE_undoview=OFF
    -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF -DFEATURE_undogroup=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_movie=OFF -DFEATURE_pdf=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_whatsthis=OFF -DFEATURE_statusbar=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
    # drags carry XPM cursors
    -DFEATURE_imageformat_xpm=ON -DFEATURE_draganddrop=ON
    # Debian's source has no wintab.h
    -DFEATURE_tabletevent=OFF
    # The Windows platform plugin of 6.4.2 does not build without OpenGL; it is loaded at run
    # time only where a window asks for it.
    -DFEATURE_opengl=ON -DFEATURE_opengl_dynamic=ON
)
stamp=$(printf '%s\n' "$version" "${options[@]}" "$(cat "$here/cmake/mingw-w64-x86_64.cmake")" |
    sha256sum | cut -c1-12)
prefix=$prefix-$stamp

# Two builds at once on one machine (two checkouts, a test run beside ./build.sh windows) share
# the cache: the second waits for the first and takes its Qt.
mkdir -p "$cache"
exec 9>"$cache/qt-build-$stamp.lock"
flock 9

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

# An interrupted build goes on where it stopped.
work=$cache/qt-build-$stamp
rm -rf "$prefix"
mkdir -p "$work"
cd "$work"
echo "Building Qt $upstream for Windows into $prefix (this takes a while, once)" >&2
if [[ ! -f source/.unpacked ]]; then
    rm -rf source ./*.dsc ./*.tar.* ./*.debian.*
    apt-get source --download-only "qt6-base=$version" >&2
    dpkg-source --no-check -x qt6-base_*.dsc source >&2
    touch source/.unpacked
fi

cmake -S source -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >&2
cmake --build build -j"$(nproc)" >&2
cmake --install build >&2
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
