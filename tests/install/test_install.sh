#!/usr/bin/env bash
# Installs the build under a temporary prefix, validates the desktop entry, and starts the
# installed launcher from an unrelated folder: the program must find its folder and its office
# module (so start-up passes the office check and starts the office), and end cleanly on SIGTERM,
# taking the office it started with it. Run it under with-private-cups: start-up asks CUPS for
# the printers.
set -euo pipefail
build=$1
work=$(mktemp -d)
program=
cleanup() {
    [[ -z $program ]] || kill -KILL "$program" 2>/dev/null || true
    pkill -KILL -f "UserInstallation=file://$work/" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
for file in bin/dravenholt lib/dravenholt/dravenholt lib/dravenholt/dravenholt-uno.so lib/dravenholt/HAND-M.CUR \
            lib/dravenholt/drag.ico "lib/dravenholt/Samples/Invoice 1047.ods" share/applications/dravenholt.desktop \
            share/icons/hicolor/256x256/apps/dravenholt.png; do
    [[ -e $work/prefix/$file ]] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$work/prefix/share/applications/dravenholt.desktop"

office_running() { pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null; }
start_program() {
    HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
        QT_QPA_PLATFORM=offscreen "$@" "$work/prefix/bin/dravenholt" > "$work/out.log" 2>&1 &
    program=$!
}
# SIGTERM ends the program cleanly, and no office of its own is left behind.
end_program() {
    kill -TERM $program
    for _ in $(seq 300); do kill -0 $program 2> /dev/null || break; sleep 0.1; done
    if kill -0 $program 2> /dev/null; then echo "$1: the program did not end on SIGTERM"; exit 1; fi
    wait $program || { echo "$1: the program ended with an error:"; cat "$work/out.log"; exit 1; }
    program=
    for _ in $(seq 200); do office_running || break; sleep 0.1; done
    if office_running; then echo "$1: the office was left running"; exit 1; fi
}

mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
start_program env
# The office starts under the program's own profile in the private cache folder.
for _ in $(seq 300); do
    office_running && break
    kill -0 $program 2> /dev/null || { echo "the installed program ended early:"; cat "$work/out.log"; exit 1; }
    sleep 0.1
done
office_running || { echo "the installed program did not start its office:"; cat "$work/out.log"; exit 1; }
end_program "running"

# Killed outright (a crash, SIGKILL) the program cleans nothing up; its office still ends.
start_program env
for _ in $(seq 300); do office_running && break; sleep 0.1; done
office_running || { echo "the second start did not start its office:"; cat "$work/out.log"; exit 1; }
kill -KILL $program
wait $program 2> /dev/null || true
program=
for _ in $(seq 200); do office_running || break; sleep 0.1; done
if office_running; then echo "killed: the office was left running"; exit 1; fi

# With CUPS out of reach, start-up stops at its report box; SIGTERM still ends the program, and
# the office is not started on the way out.
start_program env CUPS_SERVER="$work/no-cups.sock"
sleep 3
kill -0 $program 2> /dev/null || { echo "the program ended without its start-up report:"; cat "$work/out.log"; exit 1; }
if office_running; then echo "the office started although start-up was still at its report"; exit 1; fi
end_program "start-up report open"
echo "3 passed, 0 failed"
