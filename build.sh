#!/usr/bin/env bash
# ./build.sh run    installs what is missing, builds, and starts Dravenholt
# ./build.sh test   installs what is missing, builds, and runs every test
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-}
if [[ $what != run && $what != test ]]; then
    echo "usage: $0 run|test" >&2
    exit 2
fi

scripts/install-dependencies.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

if [[ $what == run ]]; then
    scripts/ensure-printer.sh
    exec build/program/dravenholt
fi
cd build
exec ctest --output-on-failure -j"$(nproc)"
