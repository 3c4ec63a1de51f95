#!/usr/bin/env bash
# tools/screenshot.sh OUT.png: starts the built program on a private Xvfb screen and saves what
# that screen shows. Uses the program's real settings of the current user.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshot.png}")
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    build/program/dravenholt & program=$!
    sleep 3
    build/tools/grab/dravenholt-grab "$0"
    kill $program' "$out"
echo "$out"
