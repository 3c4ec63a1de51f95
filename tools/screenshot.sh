#!/usr/bin/env bash
# tools/screenshot.sh OUT.png [PROGRAM_FOLDER]: the window with the sample files loaded, as it
# looks on a private Xvfb screen, with settings of its own (the user's are not touched) and a
# private cupsd with three queues (the system's CUPS is not asked). The README's picture is of
# the installed program: tools/screenshot.sh docs/window.png /usr/lib/dravenholt. The tools come
# from the build folder DRAVENHOLT_BUILD (build when not set).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshot.png}")
build=${DRAVENHOLT_BUILD:-build}
folder=$(realpath "${2:-$build/program}")
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
XDG_CONFIG_HOME=$settings "$build/tests/with-private-cups" Office_Laser Front_Desk Plotter -- xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tools/screenshot/dravenholt-screenshot" "$out" "$folder"
echo "$out"
