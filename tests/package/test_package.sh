#!/usr/bin/env bash
# The Debian package as a user gets it: made from this source tree as ./build.sh package makes it
# (dpkg-buildpackage, scripts/build-package.sh), checked with lintian, installed with apt, its
# executable and office module checked with hardening-check, its metainfo and desktop entry
# validated where they were installed, the installed program started from /usr/bin/dravenholt on
# Xvfb to print onto a private cupsd, and the package removed again, after which nothing of it is
# left under /usr.
# Installing and removing needs root (or sudo). The machine is left as it was, also when a step
# fails: the package is purged on the way out. A machine where the package is installed already
# is refused: this test would remove it.
set -euo pipefail
source_tree=$1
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
for tool in dpkg-buildpackage dh apt-get dpkg dpkg-deb dpkg-query lintian hardening-check objdump \
    appstreamcli desktop-file-validate xvfb-run xdotool setsid timeout; do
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

# Made from this tree, as ./build.sh package makes it, into a folder of the test's own.
deb=$("$source_tree/scripts/build-package.sh" "$work/out" 2> "$work/build.log") ||
    { tail -n 50 "$work/build.log"; fail "scripts/build-package.sh could not make the package"; }
echo "package: $(basename "$deb")"
# Only what is installed was built: no test program and no benchmark.
built_tests=$(find "$work/out" -path '*/obj-*' -type f -executable \( -name 'test_*' -o -name 'bench_*' \) | head)
[[ -z $built_tests ]] || fail "the package build built tests or benchmarks: $built_tests"
# The debugging symbols in a package of their own, for the executable and the office module.
dbgsym=("$work"/out/dravenholt-dbgsym_*.*deb)
[[ -f ${dbgsym[0]} ]] || fail "no dravenholt-dbgsym package beside $(basename "$deb"): $(ls "$work/out")"
debug_files=$(dpkg-deb -c "${dbgsym[0]}" | grep -c '/usr/lib/debug/\.build-id/.*\.debug$' || true)
[[ $debug_files == 2 ]] || fail "the dbgsym package holds $debug_files debug files, not 2:" \
    "$(dpkg-deb -c "${dbgsym[0]}")"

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

recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ", $recommends," == *", qt6-translations-l10n,"* ]] ||
    fail "the package does not recommend qt6-translations-l10n (Recommends: $recommends)"
lintian --pedantic --fail-on error,warning --info "$deb" "${dbgsym[0]}" > "$work/lintian.log" 2>&1 ||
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
    /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/dravenholt.png \
    /usr/share/icons/hicolor/scalable/apps/dravenholt.svg \
    /usr/share/metainfo/io.github.dravenholt.dravenholt.metainfo.xml \
    /usr/share/man/man1/dravenholt.1.gz /usr/share/doc/dravenholt/copyright \
    /usr/share/doc/dravenholt/changelog.gz /usr/share/doc/dravenholt/window.png; do
    if ! grep -qxF "$file" "$work/files.txt" || [[ ! -f $file ]]; then fail "not installed: $file"; fi
done
# Control flow protection is compiled in (every function starts with endbr64), but Debian 12's C
# library start files carry no note for it, so no program linked on Debian 12 is marked with it
# (hardening-check says the same of /usr/bin/ls): it is checked by its instructions instead.
hardening-check --nocfprotection /usr/lib/dravenholt/dravenholt ||
    fail "the installed executable is not built with every hardening (above)"
# The office module's one call glibc could check (poll on one descriptor) is proven in bounds when
# it is compiled, so glibc calls poll itself: hardening-check cannot tell that from a build
# without checked calls, and is not asked about them.
hardening-check --nocfprotection --nofortify /usr/lib/dravenholt/dravenholt-uno.so ||
    fail "the installed office module is not built with every hardening (above)"
for binary in /usr/lib/dravenholt/dravenholt /usr/lib/dravenholt/dravenholt-uno.so; do
    branch_targets=$(objdump -d "$binary" | grep -c $'\tendbr64' || true)
    ((branch_targets > 100)) ||
        fail "$binary is not compiled with control flow protection: $branch_targets endbr64 instructions"
done
# The changelog's history, newest first, and the metainfo's releases from it.
changelog_versions=$(zcat /usr/share/doc/dravenholt/changelog.gz | sed -n 's/^dravenholt (\([^)]*\)).*/\1/p' | xargs)
metainfo_versions=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    /usr/share/metainfo/io.github.dravenholt.dravenholt.metainfo.xml | xargs)
[[ $changelog_versions == *" "* && $changelog_versions == "$metainfo_versions" ]] ||
    fail "the changelog's releases ($changelog_versions) are not a history the metainfo lists" \
        "($metainfo_versions)"
# The picture software centres show is the one shipped in the package.
screenshot=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' /usr/share/metainfo/io.github.dravenholt.dravenholt.metainfo.xml)
[[ $(basename "$screenshot") == window.png ]] ||
    fail "the metainfo's screenshot $screenshot is not the window.png the package ships"
grep -qx 'StartupNotify=true' /usr/share/applications/dravenholt.desktop ||
    fail "the desktop entry does not ask for startup notification"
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
# apt remove is all a user needs: the package has nothing that only a purge removes.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y \
    -o DPkg::Lock::Timeout=120 dravenholt > "$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "apt-get remove failed"; }
status=$(dpkg-query -W -f='${Status}' dravenholt 2> /dev/null || true)
[[ -z $status || $status == *not-installed ]] ||
    fail "after apt-get remove dpkg still keeps the package as '$status': only a purge would remove it"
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
