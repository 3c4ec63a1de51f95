#!/usr/bin/env bash
# test_windows_program.sh WINE_RUN BUILD_DIR STAND_IN_EXE POST_CLOSE_EXE ADD_PRINTER_EXE
# dravenholt.exe of the portable folder (installed from the build as the zip has it, and run by
# plain wine with nothing but that folder: no DLL path of the build) under wine on a real X server, worked with the pointer and the keys (xdotool)
# as a user does, in front of the private cupsd of with_private_cupsd.sh (queues Alpha, Beta and
# Gamma) and the stand-in automation server registered as the office. It checks what a user of
# the Windows program sees and what reaches Windows' services: the window and its title, the
# printers of the print server in the combo, the choice kept in the registry, files and a folder
# tree added through the choosers, the office calls of a run in order, the default printer
# switched through winspool for the run and put back after it; and, in a second copy, WM_CLOSE
# sent to the window while the office is busy with a file ends the run and the program at once.
set -euo pipefail
wine_run=$1
build=$2
stand_in=$3
post_close=$4
add_printer=$5

# A failure keeps a picture of the screen as it was, beside the test's output.
shot=${DRAVENHOLT_FAILURE_SHOT:-$PWD/test_windows_program-failure.png}
fail() {
    echo "FAIL: $*" >&2
    if xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$shot" 2>/dev/null; then
        echo "the screen then: $shot" >&2
    fi
    exit 1
}

# In the build folder, not in /tmp: wine's folder browser does not select the folder it opens on
# when a folder on the way has entries coming and going, as /tmp has on a busy machine, and
# Return then takes the Desktop.
work=$(mktemp -d "$build/dravenholt-windows-program.XXXXXX")
program_pid=
finish() {
    if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null || true
    fi
    WINEPREFIX=$DRAVENHOLT_WINE_PREFIX wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# A prefix of the test's own, made afresh: wine takes the print server's printers and its default
# into it when the first process starts.
export DRAVENHOLT_WINE_PREFIX=$work/wine-prefix
lpadmin -d Beta
wine() { "$wine_run" "$@"; }
windows_path() { WINEPREFIX=$DRAVENHOLT_WINE_PREFIX winepath -w "$1" 2>/dev/null; }
# A value's data; nothing when it is not there.
registry() { { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^  */, ""); print }'; }
settings_key='HKCU\Software\VB and VBA Program Settings\Kestrivel\Dravenholt'
device_key='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows'

wine cmd /c exit 0 # makes the prefix
[[ $(registry "$device_key" Device) == Beta,* ]] ||
    fail "wine did not take the print server's default Beta: Device is '$(registry "$device_key" Device)'"
# Beside the print server's queues, a printer named as Windows printers are, with a blank.
wine "$add_printer" "Front Desk" Alpha >"$work/printers.out" 2>&1 ||
    fail "the printer Front Desk could not be added: $(cat "$work/printers.out")"
[[ $(tr -d '\r' <"$work/printers.out") == $'Alpha\nBeta\nFront Desk\nGamma' ]] ||
    fail "the spooler lists: $(cat "$work/printers.out")"

# The stand-in answers as the office: its class under the office's name.
class_id='{C56D02D8-6805-4F04-B381-D3CC323A7B4F}'
stand_in_path=$(windows_path "$stand_in")
[[ -n $stand_in_path ]] || fail "winepath gave no Windows path for the stand-in $stand_in"
for root in HKCU HKLM; do
    wine reg add "$root\\Software\\Classes\\com.sun.star.ServiceManager\\CLSID" /ve /d "$class_id" /f >/dev/null
    wine reg add "$root\\Software\\Classes\\CLSID\\$class_id\\LocalServer32" /ve /d "$stand_in_path" /f >/dev/null
done
export DRAVENHOLT_STANDIN_LOG=$work/calls.log

# The files: two picked in the chooser, a tree of two levels added as a folder.
mkdir -p "$work/files" "$work/tree/level 2"
for file in "files/First.ods" "files/Second #2.ods" "tree/Top.ods" "tree/level 2/Deep.ods" "tree/level 2/Other.txt"; do
    printf 'stand-in sheet\n' >"$work/$file"
done

xdo() { xdotool "$@"; }
# The newest visible window whose title matches, other than the main window.
window_named() {
    local pattern=$1 seconds=$2 found
    for ((tries = 0; tries < seconds * 10; tries++)); do
        found=$(xdo search --onlyvisible --name "$pattern" 2>/dev/null | grep -vx "${main:-none}" | tail -n1 || true)
        if [[ -n $found ]]; then
            sleep 0.5 # let it take its place and its focus
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
geometry() { xdo getwindowgeometry --shell "$1"; }
# Waits until a box or chooser has closed.
gone() {
    for ((tries = 0; tries < 100; tries++)); do
        grep -qx "$1" < <(xdo search --onlyvisible --name '.' 2>/dev/null) || return 0
        sleep 0.1
    done
    fail "the window $(xdo getwindowname "$1" 2>/dev/null) did not close"
}
# Clicks at a point of the main window.
click() {
    local x y
    eval "$(geometry "$main" | sed -n 's/^X=/x=/p; s/^Y=/y=/p')"
    xdo mousemove $((x + $1)) $((y + $2)) click 1
    sleep 0.5
}
point_at() {
    local x y
    eval "$(geometry "$1" | sed -n 's/^X=/x=/p; s/^Y=/y=/p')"
    xdo mousemove $((x + 60)) $((y + 60))
    sleep 0.3
}
# A new wine session: once an office process was ended from outside, wine keeps its class
# registered and starts no office for it until the session ends (Windows forgets it).
new_wine_session() {
    WINEPREFIX=$DRAVENHOLT_WINE_PREFIX wineserver -k 2>/dev/null || true
    WINEPREFIX=$DRAVENHOLT_WINE_PREFIX wineserver -w 2>/dev/null || true
}
# The stand-in's processes of this test's wine prefix (other tests run stand-ins in theirs).
office_processes() {
    local pid
    for pid in $(pgrep -f dravenholt-standin-office); do
        grep -qxF "WINEPREFIX=$DRAVENHOLT_WINE_PREFIX" < <(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) &&
            echo "$pid"
    done
    return 0
}
# Waits until no office process of the prefix runs; fails with what.
no_office_left() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        [[ -z $(office_processes) ]] && return 0
        sleep 0.1
    done
    fail "the office process outlived the program $1"
}
# Starts a copy of the portable program and waits for its window (main).
start_copy() {
    WINEPREFIX=$DRAVENHOLT_WINE_PREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
        wine "$work/portable/dravenholt.exe" >"$work/program.out" 2>&1 &
    program_pid=$!
    main=
    main=$(window_named '^Dravenholt$' 90) ||
        fail "no window titled Dravenholt in 90 s ($1): $(cat "$work/program.out")"
}
# "Add Calc File(s)" as a user works the system's open-file dialog: the folder typed first, then
# the names, quoted, in the folder it opened.
add_files() {
    local folder=$1 names=$2 chooser
    click 136 197
    chooser=$(window_named '^Add File\(s\)' 20) || fail "no file chooser"
    point_at "$chooser"
    xdo type --delay 5 "$(windows_path "$folder")"
    xdo key Return
    sleep 1
    xdo type --delay 5 "$names"
    xdo key Return
    gone "$chooser"
    sleep 0.5
}
# Answers the boxes of a run with Return until count have shown (or 2 minutes); boxes holds how
# many did. on_first runs when the first shows.
answer_boxes() {
    local count=$1 on_first=${2:-true} box tries
    boxes=0
    for ((tries = 0; tries < 1200 && boxes < count; tries++)); do
        box=$(xdo search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" | tail -n1 || true)
        if [[ -n $box ]]; then
            sleep 0.3
            ((boxes == 0)) && "$on_first"
            point_at "$box"
            xdo key Return
            gone "$box"
            boxes=$((boxes + 1))
        fi
        sleep 0.1
    done
}
# Closes the window as a Windows user does, with Alt+F4, and waits for the program's end.
close_with_keys() {
    point_at "$main"
    xdo key alt+F4
    for ((tries = 0; tries < 200; tries++)); do
        kill -0 "$program_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the program did not end when its window closed ($1)"
}

cmake --install "$build" --prefix "$work/portable" >"$work/install.out" 2>&1 ||
    fail "the portable folder could not be made: $(cat "$work/install.out")"
start_copy "first start"
eval "$(geometry "$main" | sed -n 's/^WIDTH=/width=/p; s/^HEIGHT=/height=/p')"
# Without a window manager wine draws no frame: the window is the client area the program sets.
# A box of 500 x 183 is the question of a missing office: the office check could not make the
# stand-in's ServiceManager. Its log, and the class as registered, say how far it came.
((width == 536 && height == 381)) ||
    fail "the window is ${width} x ${height}, not 536 x 381; the stand-in's log:" \
        "$(cat "$DRAVENHOLT_STANDIN_LOG" 2>/dev/null || echo '(none)');" \
        "LocalServer32: $({ wine reg query "HKCU\\Software\\Classes\\CLSID\\$class_id\\LocalServer32" 2>&1 || true; } | tr -d '\r' | grep -v '^$');" \
        "the program said: $(cat "$work/program.out")"

# The printers: the combo lists the spooler's printers; Gamma, the last, is chosen and kept.
click 268 279
xdo key End Return
sleep 1
stored=$(registry "$settings_key" Combo1)
[[ $stored == 3 ]] || fail "choosing Gamma, the fourth printer, stored Combo1 '$stored' in $settings_key"

# Two files typed into the system's open-file dialog, then the folder tree with the extension ods.
add_files "$work/files" '"First.ods" "Second #2.ods"'
# The shell's folder browser opens on the folder chosen last time, as the settings hold it.
wine reg add "$settings_key" /v LastFolder /d "$(windows_path "$work/tree")" /f >/dev/null
click 400 197
prompt=$(window_named '^Dravenholt$' 20) || fail "no box asking for the extension"
point_at "$prompt"
xdo key Return
gone "$prompt"
folder_chooser=$(window_named '^Browse for Folder' 20) || fail "no folder browser"
point_at "$folder_chooser"
xdo key Return
gone "$folder_chooser"
sleep 1

# The run: each file loaded, printed on Gamma and closed, in the list's order. wine's spooler
# cannot list jobs, so each file is reported as one that may not have printed, in a box the run
# waits on; while the first is open the run has made Gamma the default printer.
click 268 323
default_during=
read_default_during() { default_during=$(registry "$device_key" Device); }
answer_boxes 5 read_default_during
echo "--- the stand-in's calls"
cat "$DRAVENHOLT_STANDIN_LOG" || true
echo "---"
((boxes == 5)) || fail "the run showed $boxes boxes, not one for each of the 4 files and its end (the folder chosen last: '$(registry "$settings_key" LastFolder)'; the files loaded are in the calls above)"
[[ $default_during == Gamma,* ]] || fail "during the run the default printer was '$default_during', not Gamma"
loads=$(grep -o 'loadComponentFromURL(text:"[^"]*' "$DRAVENHOLT_STANDIN_LOG" | sed 's/.*text:"//')
expected_loads=$(printf '%s\n' First.ods Second%20%232.ods Top.ods Deep.ods)
[[ $(sed 's|.*/||' <<<"$loads") == "$expected_loads" ]] ||
    fail "the files loaded were, in order: $loads (expected $expected_loads)"
# Each file: loaded, printed on Gamma, closed, before the next is loaded.
sequence=$(grep -oE 'loadComponentFromURL|setPrinter|executeDispatch|print Document#[0-9]+ on "Gamma"|\.close\(' "$DRAVENHOLT_STANDIN_LOG" |
    sed 's/print Document#[0-9]* on /printed on /' | tr '\n' ' ')
expected_sequence=$(for _ in 1 2 3 4; do printf '%s ' loadComponentFromURL setPrinter executeDispatch 'printed on "Gamma"' '.close('; done)
[[ $sequence == "$expected_sequence" ]] || fail "the office calls ran: $sequence (expected $expected_sequence)"

# The run's record lists the entries as the list holds them: Windows paths, as typed into the
# chooser and as the folder command joins them.
record=$(find "$DRAVENHOLT_WINE_PREFIX/drive_c/users" -path '*/AppData/Local/Dravenholt/runs/*' -type f 2>/dev/null | sort | tail -n1)
[[ -n $record ]] || fail "the run left no record in %LOCALAPPDATA%\\Dravenholt\\runs"
recorded=$(tr -d '\r' <"$record" | awk -F'\t' 'NR > 1 { print $2 }')
expected_recorded=$(for file in "files/First.ods" "files/Second #2.ods" "tree/Top.ods" "tree/level 2/Deep.ods"; do
    windows_path "$work/$file"
done | tr -d '\r')
[[ $recorded == "$expected_recorded" ]] ||
    fail "the run's record lists: $recorded (expected the Windows paths $expected_recorded)"

sleep 2
default_after=$(registry "$device_key" Device)
[[ $default_after == Beta,* ]] || fail "after the run the default printer is '$default_after', not Beta again"

# Closed as a Windows user closes it: Alt+F4 on the window.
close_with_keys "first copy"
# The office COM started for the copy ends once the copy let go of it.
no_office_left "that ended normally"

# Closed with WM_CLOSE while the office is busy loading a file (the stand-in would take 30 s over
# it) and a second file waits: the program gives the office up, ending the office process COM
# started for it, and ends within seconds; it prints nothing more, shows no box, leaves no office
# process, and the user's default printer is back.
printf 'wait 30000\n' >"$work/files/Slow.ods"
: >"$DRAVENHOLT_STANDIN_LOG"
start_copy "second start"
# This time the user's default is a printer named as Windows printers are, with a blank, and not
# one of the print server's queues: the run puts exactly it back. Set once the program runs, for
# wine makes the print server's default the user's when a process first loads its printers.
wine reg add "$device_key" /v Device /d "Front Desk,wineps.drv,FILE:" /f >"$work/reg.out" 2>&1 ||
    fail "the default could not be set to Front Desk: $(cat "$work/reg.out")"
add_files "$work/files" '"Slow.ods" "First.ods"'
click 268 323
for ((tries = 0; tries < 100; tries++)); do
    grep -q 'loadComponentFromURL' "$DRAVENHOLT_STANDIN_LOG" 2>/dev/null && break
    sleep 0.1
done
grep -q 'loadComponentFromURL' "$DRAVENHOLT_STANDIN_LOG" || fail "the run did not start loading"
sleep 1
default_during=$(registry "$device_key" Device)
[[ $default_during == Gamma,* ]] || fail "during the second run the default printer was '$default_during', not Gamma"
closed_at=$SECONDS
WINEDEBUG=-all wine "$post_close" Dravenholt || fail "no window titled Dravenholt to post WM_CLOSE to"
shown=
for ((tries = 0; tries < 600; tries++)); do
    kill -0 "$program_pid" 2>/dev/null || break
    other=$(xdo search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" | tail -n1 || true)
    [[ -n $other ]] && shown+=" $(xdo getwindowname "$other" 2>/dev/null)"
    sleep 0.1
done
took=$((SECONDS - closed_at))
kill -0 "$program_pid" 2>/dev/null && fail "the program still runs $took s after WM_CLOSE"
echo "from WM_CLOSE to the program's end: $took s"
[[ -z $shown ]] || fail "after WM_CLOSE the program showed:$shown"
((took <= 15)) || fail "the program ended $took s after WM_CLOSE"
no_office_left "closed during its load"
loads=$(grep -c 'loadComponentFromURL' "$DRAVENHOLT_STANDIN_LOG")
((loads == 1)) || fail "after WM_CLOSE the run went on: $loads files loaded"
grep -q 'executeDispatch' "$DRAVENHOLT_STANDIN_LOG" && fail "after WM_CLOSE the slow file was printed"
default_after=$(registry "$device_key" Device)
[[ $default_after == "Front Desk,wineps.drv,FILE:" ]] ||
    fail "after WM_CLOSE the default printer is '$default_after', not Front Desk again"

# A third copy, whose office ends in the middle of loading the first file (a crash): the file is
# recorded as not printed because the office ended, and the next file starts a new office and
# is printed.
printf 'exit\n' >"$work/files/Crash.ods"
: >"$DRAVENHOLT_STANDIN_LOG"
new_wine_session
start_copy "third start"
add_files "$work/files" '"Crash.ods" "First.ods"'
click 268 323
answer_boxes 3
echo "--- the stand-in's calls in the third run"
grep -E 'office process|exit|loadComponentFromURL|print Document' "$DRAVENHOLT_STANDIN_LOG" || true
echo "---"
((boxes == 3)) || fail "the run with a crashing office showed $boxes boxes, not 3 (the crash, the second file, the end)"
# (no pipe into grep -q: the writer it leaves would fail the pipeline under pipefail)
awk '/exit in the middle of the load/ { crashed = 1 } crashed && /office process started/ { found = 1 } END { exit !found }' "$DRAVENHOLT_STANDIN_LOG" ||
    fail "after the office's crash no new office was started for the next file"
grep -q 'print Document#[0-9]* on "Gamma"' "$DRAVENHOLT_STANDIN_LOG" ||
    fail "after the crash the second file was not printed"
record=$(find "$DRAVENHOLT_WINE_PREFIX/drive_c/users" -path '*/AppData/Local/Dravenholt/runs/*' -type f 2>/dev/null | sort | tail -n1)
crashed=$(tr -d '\r' <"$record" | awk -F'\t' 'NR == 2 { print $2 " | " $4 }')
[[ $crashed == "$(windows_path "$work/files/Crash.ods" | tr -d '\r') | "*"office ended"* ]] ||
    fail "the record says of the crashed file: $crashed"
close_with_keys "third copy"
no_office_left "whose first office crashed"
echo "PASS"
