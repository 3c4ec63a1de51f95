#!/usr/bin/env bash
# ./build.sh run    installs what is missing, builds, and starts Dravenholt
# ./build.sh test   installs what is missing, builds, and runs every test (the ones without
#                   cupsd and office a second time under the sanitizers, in build-sanitize)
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
(cd build && ctest --output-on-failure -j"$(nproc)")

# The tests without a private cupsd and office once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any fault, leaks included, fails the test that has it.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVENHOLT_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)" --target dravenholt_fast_tests
cd build-sanitize
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/../tests/sanitizer/leaks.supp
exec ctest --output-on-failure -j"$(nproc)" -LE integration
