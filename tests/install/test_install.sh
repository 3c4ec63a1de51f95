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

mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache QT_QPA_PLATFORM=offscreen \
    "$work/prefix/bin/dravenholt" > "$work/out.log" 2>&1 &
program=$!
# The office starts under the program's own profile in the private cache folder.
for _ in $(seq 300); do
    pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null && break
    kill -0 $program 2> /dev/null || { echo "the installed program ended early:"; cat "$work/out.log"; exit 1; }
    sleep 0.1
done
pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null \
    || { echo "the installed program did not start its office:"; cat "$work/out.log"; exit 1; }
kill -TERM $program
for _ in $(seq 300); do kill -0 $program 2> /dev/null || break; sleep 0.1; done
if kill -0 $program 2> /dev/null; then echo "the program did not end on SIGTERM"; exit 1; fi
wait $program || { echo "the program ended with an error:"; cat "$work/out.log"; exit 1; }
for _ in $(seq 200); do
    pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null || break
    sleep 0.1
done
if pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null; then
    echo "the office was left running"; exit 1
fi
echo "1 passed, 0 failed"
