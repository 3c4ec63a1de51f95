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
            share/icons/hicolor/scalable/apps/dravenholt.svg; do
    [[ -e $work/prefix/$file ]] || { echo "not installed: $file"; exit 1; }
done
# The icon in each size desktops ask for, drawn at that size.
for size in 16 22 24 32 48 64 128 256 512; do
    icon=$work/prefix/share/icons/hicolor/${size}x${size}/apps/dravenholt.png
    [[ -f $icon ]] || { echo "not installed: $icon"; exit 1; }
    drawn=$(file -b "$icon")
    [[ $drawn == *"PNG image data, $size x $size,"* ]] || { echo "$icon is not $size px: $drawn"; exit 1; }
done
desktop=$work/prefix/share/applications/dravenholt.desktop
desktop-file-validate "$desktop"
grep -qx 'StartupNotify=true' "$desktop" || { echo "the desktop entry asks for no startup notification"; exit 1; }

office_running() { pgrep -f "UserInstallation=file://$work/home/.cache/dravenholt/office" > /dev/null; }
# Until the office runs, or 30 s. Its first start on a new profile ends it and starts it again
# (exit code 81), so a second look right after the one that saw it may see none.
office_started() {
    for _ in $(seq 300); do
        office_running && return 0
        kill -0 $program 2> /dev/null || { echo "the installed program ended early:"; cat "$work/out.log"; exit 1; }
        sleep 0.1
    done
    return 1
}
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
office_started || { echo "the installed program did not start its office:"; cat "$work/out.log"; exit 1; }
end_program "running"

# Killed outright (a crash, SIGKILL) the program cleans nothing up; its office still ends.
start_program env
office_started || { echo "the second start did not start its office:"; cat "$work/out.log"; exit 1; }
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
# On X11 the window's class is the one the desktop entry names, so that a desktop ties the window
# to its entry (and ends the startup notification) when it appears.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class ]] || { echo "the desktop entry names no StartupWMClass"; exit 1; }
seen=$(HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    QT_QPA_PLATFORM=xcb timeout -k 5 240 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" > "$2" 2>&1 &
        program=$!
        window=$(timeout 180 xdotool search --sync --onlyvisible --name "^Dravenholt\$" | head -n1)
        [[ -n $window ]] && xprop -id "$window" WM_CLASS
        kill -TERM $program
        wait $program' _ "$work/prefix/bin/dravenholt" "$work/out.log") ||
    { echo "the installed program on an X server: no window, or no clean end ($seen):"; cat "$work/out.log"; exit 1; }
[[ $seen == "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]] ||
    { echo "the window's class is not the desktop entry's StartupWMClass $wm_class: $seen"; exit 1; }
for _ in $(seq 200); do office_running || break; sleep 0.1; done
if office_running; then echo "on an X server: the office was left running"; exit 1; fi
echo "4 passed, 0 failed"
