#!/usr/bin/env bash
# The Debian package as a user gets it: made from this build with cpack, checked with lintian,
# installed with apt, its metainfo and desktop entry validated where they were installed, the
# installed program started from /usr/bin/dravenholt on Xvfb to print onto a private cupsd, and
# the package removed again, after which nothing of it is left under /usr.
# Installing and removing needs root (or sudo). The machine is left as it was, also when a step
# fails: the package is purged on the way out. A machine where the package is installed already
# is refused: this test would remove it.
set -euo pipefail
build=$1
installed_program_test=$2

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo > /dev/null || fail "not root, and there is no sudo to install the package with"
    sudo=(sudo)
fi
for tool in cpack apt-get dpkg dpkg-deb dpkg-query lintian appstreamcli desktop-file-validate \
    xvfb-run xdotool setsid timeout; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-dependencies.sh installs it)"
done
[[ -x $installed_program_test ]] || fail "$installed_program_test is not built"

status=$(dpkg-query -W -f='${Status}' dravenholt 2> /dev/null || true)
if [[ -n $status && $status != *not-installed ]]; then
    fail "the package dravenholt is on this machine already ($status). This test installs and" \
        "purges it, so it does not run here: remove it first (sudo apt-get purge dravenholt)."
fi

work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own user
installed=
group=
cleanup() {
    [[ -z $group ]] || kill -KILL -- "-$group" 2> /dev/null || true
    if [[ -n $installed ]]; then
        "${sudo[@]}" dpkg --purge dravenholt > /dev/null || echo "could not purge dravenholt" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

own_paths() { find /usr -path '*dravenholt*' 2> /dev/null | sort; }
own_paths > "$work/before.txt"

# Made from this build, as ./build.sh package makes it, into a folder of the test's own.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not make the package"; }
packages=("$work"/out/dravenholt_*.deb)
[[ ${#packages[@]} == 1 && -f ${packages[0]} ]] ||
    { cat "$work/cpack.log"; fail "cpack made no single dravenholt_*.deb: ${packages[*]}"; }
deb=${packages[0]}
echo "package: $(basename "$deb")"

# Its dependencies: those dpkg-shlibdeps found in the executable and the office module, and
# those only needed at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6widgets6 libcups2 libuno-sal3 libuno-cppu3 libreoffice-calc \
    libreoffice-core cups-client qt6-qpa-plugins fonts-liberation; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "the package does not depend on $needed"
done
contents=$(dpkg-deb -c "$deb")
grep -q '^-rw-r--r-- .* \./usr/lib/dravenholt/dravenholt-uno\.so$' <<< "$contents" ||
    { echo "$contents"; fail "the office module is not installed read-only (0644)"; }

lintian --fail-on error,warning --info "$deb" > "$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian found errors or warnings"; }
cat "$work/lintian.log"

# apt installs nothing but the package: what it depends on is on the machine already.
simulated=$(apt-get install -s --no-install-recommends "$deb" 2>&1) ||
    { echo "$simulated"; fail "apt cannot install the package"; }
others=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' <<< "$simulated" | grep -vx dravenholt || true)
[[ -z $others ]] || fail "apt would install more than the package (scripts/install-dependencies.sh" \
    "installs what it depends on): $(echo $others)"

installed=yes
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=120 "$deb" > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }
dpkg -L dravenholt > "$work/files.txt"
while read -r path; do
    [[ $path == /. || $path == /usr || $path == /usr/* ]] || fail "installed outside /usr: $path"
done < "$work/files.txt"
for file in /usr/bin/dravenholt /usr/lib/dravenholt/dravenholt /usr/lib/dravenholt/dravenholt-uno.so \
    /usr/lib/dravenholt/dravenholt-uno.ini /usr/lib/dravenholt/HAND-M.CUR /usr/lib/dravenholt/drag.ico \
    "/usr/lib/dravenholt/Samples/Invoice 1047.ods" "/usr/lib/dravenholt/Samples/Sales Summary 2026.ods" \
    "/usr/lib/dravenholt/Samples/Train Timetable.ods" /usr/share/applications/dravenholt.desktop \
    /usr/share/icons/hicolor/256x256/apps/dravenholt.png \
    /usr/share/metainfo/io.github.dravenholt.dravenholt.metainfo.xml \
    /usr/share/man/man1/dravenholt.1.gz /usr/share/doc/dravenholt/copyright \
    /usr/share/doc/dravenholt/changelog.gz; do
    if ! grep -qxF "$file" "$work/files.txt" || [[ ! -f $file ]]; then fail "not installed: $file"; fi
done
appstreamcli validate --no-net --pedantic /usr/share/metainfo/io.github.dravenholt.dravenholt.metainfo.xml ||
    fail "the installed metainfo is not valid"
desktop-file-validate /usr/share/applications/dravenholt.desktop || fail "the installed desktop entry is not valid"

# The installed program, started as /usr/bin/dravenholt, prints the samples and more onto a
# private cupsd. Its own process group, so that nothing of it outlives the test.
echo "printing with the installed program"
DRAVENHOLT_TEST_PREFIX=/usr setsid timeout -k 10 600 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$installed_program_test" typicalRun &
group=$!
wait "$group" || fail "the installed program did not print as it should (its test output is above)"
group=

# Removed, nothing of it is left: none of its files, and no path of its name under /usr that was
# not there before.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge \
    -o DPkg::Lock::Timeout=120 dravenholt > "$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "apt-get remove --purge failed"; }
installed=
left=()
while read -r path; do
    if [[ $path != /. && ! -d $path ]] && [[ -e $path || -L $path ]]; then
        left+=("$path")
    fi
done < "$work/files.txt"
((${#left[@]} == 0)) || fail "left after the package was removed: ${left[*]}"
own_paths > "$work/after.txt"
diff "$work/before.txt" "$work/after.txt" ||
    fail "paths of dravenholt under /usr after the package was removed differ from before (above)"
echo "the package installs, prints and is removed cleanly"
