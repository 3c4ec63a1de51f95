#!/usr/bin/env bash
# repack-ods.sh FILE...: writes each OpenDocument file again with the same members, in a fixed
# order and all dated 2000-01-01, so that the same sources give the same bytes (the office dates
# each member with the moment it wrote it). The mimetype member stays first and uncompressed, as
# OpenDocument requires.
set -euo pipefail
export TZ=UTC LC_ALL=C
for file in "$@"; do
    target=$(realpath "$file")
    work=$(mktemp -d)
    unzip -q "$target" -d "$work"
    find "$work" -mindepth 1 -type d -exec chmod 755 {} +
    find "$work" -type f -exec chmod 644 {} +
    find "$work" -mindepth 1 -exec touch -h -d '2000-01-01 00:00:00' {} +
    rm "$target"
    (cd "$work" &&
        zip -q -X -0 "$target" mimetype &&
        find . -mindepth 1 ! -path ./mimetype | sed 's|^\./||' | sort | zip -q -X -@ "$target")
    rm -rf "$work"
done
