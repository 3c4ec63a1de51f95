#!/usr/bin/env bash
# ./build.sh run    installs what is missing, builds, and starts Dravenholt
# ./build.sh test   installs what is missing, builds, and runs every test in stages: the format
#                   check, the tests without cupsd and office, the same under the sanitizers
#                   (in build-sanitize), then the tests with a private cupsd and office, then
#                   the Windows stages of ./build.sh windows. Every stage runs and prints its
#                   result; the command fails at the end if one failed.
# ./build.sh package  installs what is missing and makes the Debian package with
#                   dpkg-buildpackage from a copy of this tree in build-package (only what is
#                   installed is built), and prints its path:
#                   build-package/dravenholt_VERSION_ARCH.deb (sudo apt install ./build-package/...)
# ./build.sh windows  installs what is missing, cross-builds Qt for Windows once (kept in
#                   ~/.cache/dravenholt), builds the Windows program and its tests with MinGW-w64,
#                   runs the tests under wine, and writes the portable folder
#                   build-windows/portable/dravenholt-VERSION-windows-x86_64 and its zip
#                   build-windows/dravenholt-VERSION-windows-x86_64.zip, which unpacks to a folder
#                   of that name
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-}
if [[ $what != run && $what != test && $what != package && $what != windows ]]; then
    echo "usage: $0 run|test|package|windows" >&2
    exit 2
fi

scripts/install-dependencies.sh

if [[ $what == run ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j"$(nproc)"
    scripts/ensure-printer.sh
    exec build/program/dravenholt
fi

if [[ $what == package ]]; then
    exec scripts/build-package.sh build-package
fi

results=()
failed=0
stage() {
    local name=$1
    shift
    local started=$SECONDS
    echo
    echo "=== stage: $name"
    local outcome=passed
    if ! "$@"; then
        outcome=FAILED
        failed=1
    fi
    local line
    line=$(printf '%-36s %s in %d s' "$name" "$outcome" $((SECONDS - started)))
    echo "=== $line"
    results+=("$line")
}

# The tracked C++ sources as clang-format would write them.
format_check() {
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
}

build_main() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        cmake --build build -j"$(nproc)"
}

# Each ctest stage writes a JUnit report of its tests into test-reports/ (named after the stage),
# which the results list at the end.
reports=$PWD/test-reports
rm -rf "$reports" && mkdir -p "$reports"

fast_tests() {
    (cd build && ctest --output-on-failure -j"$(nproc)" -LE integration --output-junit "$reports/fast.xml")
}

# The tests without a private cupsd and office once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any fault, leaks included, fails the test that has it.
sanitizer_tests() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVENHOLT_SANITIZE=ON &&
        cmake --build build-sanitize -j"$(nproc)" --target dravenholt_fast_tests &&
        (cd build-sanitize &&
            ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
            UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            LSAN_OPTIONS=suppressions=$PWD/../tests/sanitizer/leaks.supp \
            ctest --output-on-failure -j"$(nproc)" -LE integration --output-junit "$reports/sanitizers.xml")
}

# The benchmarks are built here (not run), so that they stay whole outside the default build.
integration_tests() {
    cmake --build build -j"$(nproc)" --target dravenholt_benches &&
        (cd build && ctest --output-on-failure -j"$(nproc)" -L integration --output-junit "$reports/integration.xml")
}

# Windows: Qt cross-built once into the cache, then the program and its tests with MinGW-w64,
# the tests run under wine, and the portable folder zipped.
windows_qt=
windows_toolchain() {
    scripts/install-windows-dependencies.sh && windows_qt=$(scripts/build-windows-qt.sh | tail -n1) &&
        [[ -f $windows_qt/.complete ]]
}

# Two programs of the host serve the Windows build, and the Linux tree builds them (configured
# here as build_main does it, when ./build.sh windows runs alone): the drawing tool of the
# program's cursors and icon (the same files the Windows tool would draw under wine), and the
# whole-program test of the Windows program, on the Linux tests' program driver.
windows_build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
        cmake --build build -j"$(nproc)" --target dravenholt-assets test_windows_program &&
        cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DDRAVENHOLT_HOST_ASSETS_TOOL="$PWD/build/tools/assets/dravenholt-assets" \
            -DDRAVENHOLT_HOST_WINDOWS_PROGRAM_TEST="$PWD/build/tests/test_windows_program" \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_PREFIX_PATH="$windows_qt" -DCMAKE_FIND_ROOT_PATH="$windows_qt" &&
        cmake --build build-windows -j"$(nproc)"
}

windows_tests() {
    (cd build-windows && ctest --output-on-failure -j"$(nproc)" --output-junit "$reports/windows.xml")
}

# The portable folder under the name of the folder in the zip (CPack's package file name).
windows_zip() {
    local folder
    folder=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' build-windows/CPackConfig.cmake) &&
        [[ -n $folder ]] &&
        rm -rf build-windows/portable build-windows/dravenholt-*.zip &&
        cmake --install build-windows --prefix "build-windows/portable/$folder" &&
        (cd build-windows && cpack >/dev/null) &&
        ls -l build-windows/dravenholt-*.zip
}

windows_stages() {
    stage "windows: Qt for MinGW-w64" windows_toolchain
    if [[ ${results[-1]} == *FAILED* ]]; then
        return
    fi
    stage "windows: build" windows_build
    if [[ ${results[-1]} == *FAILED* ]]; then
        echo "The Windows build failed: no Windows test can run." >&2
        return
    fi
    stage "windows: tests under wine" windows_tests
    stage "windows: portable folder and zip" windows_zip
}

if [[ $what == windows ]]; then
    windows_stages
else
    stage "format check" format_check
    stage "build" build_main
    if [[ ${results[-1]} == *FAILED* ]]; then
        echo "The build failed: no test can run." >&2
    else
        stage "fast tests" fast_tests
        stage "fast tests under the sanitizers" sanitizer_tests
        stage "integration tests" integration_tests
    fi
    windows_stages
fi

echo
echo "=== results"
printf '%s\n' "${results[@]}"
if compgen -G "$reports/*.xml" > /dev/null; then
    echo "JUnit reports: $(ls "$reports"/*.xml | tr '\n' ' ')"
fi
exit "$failed"
