#!/usr/bin/env bash
# icon.sh PICTURE.png ICON.ico: the program's picture (256 x 256, drawn by tools/assets) as a
# Windows icon with the sizes Explorer, the taskbar and the title bar ask for at 100 % to 200 %,
# each scaled down by netpbm with its transparency taken into account.
set -euo pipefail
picture=$1
icon=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngtopam -alphapam "$picture" >"$work/picture.pam"
for size in 256 64 48 40 32 24 20 16; do
    pamscale -width "$size" -height "$size" "$work/picture.pam" >>"$work/icons.pam"
done
pamtowinicon -quiet "$work/icons.pam" >"$work/icon.ico"
mv "$work/icon.ico" "$icon"
