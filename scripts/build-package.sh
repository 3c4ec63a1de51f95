#!/usr/bin/env bash
# scripts/build-package.sh OUT: makes the Debian package of this source tree with
# dpkg-buildpackage, in OUT: the tree's files (tracked, and new ones git does not ignore) are
# copied to OUT/dravenholt-VERSION and built there, so the packages, the dbgsym package, the
# .buildinfo and the .changes land in OUT (dpkg-buildpackage writes beside the tree it builds).
# Only what is installed is built (no tests, no benchmarks). Prints the package's path last; the
# build's own output goes to stderr.
set -euo pipefail
out=$(realpath -m "${1:?usage: $0 OUT}")
cd "$(dirname "$0")/.."

version=$(dpkg-parsechangelog -S Version)
source=$out/dravenholt-$version
rm -rf "$source"
rm -f "$out"/dravenholt_* "$out"/dravenholt-dbgsym_*
mkdir -p "$source"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' path; do
        # A tracked file deleted in the working tree is not part of it.
        if [[ -e $path || -L $path ]]; then printf '%s\0' "$path"; fi
    done |
    tar --null -T - -cf - | tar -xf - -C "$source"
# Every file of the copy dated as the release: installed as they are, they then carry the same
# time in every package of the release (the files built later are dated so by dpkg-deb).
touch_date=@$(dpkg-parsechangelog -S Timestamp)
find "$source" -exec touch -h -d "$touch_date" {} +

options="nocheck ${DEB_BUILD_OPTIONS:-}"
[[ $options == *parallel=* ]] || options+=" parallel=$(nproc)"
(cd "$source" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage --build=binary --no-sign) >&2

package=$out/dravenholt_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[[ -f $package ]] || { echo "dpkg-buildpackage made no $package" >&2; exit 1; }
echo "$package"
