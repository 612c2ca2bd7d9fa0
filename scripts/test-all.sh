#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and
# once with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails;
# then the link's and the processor's tests with ThreadSanitizer. The standalone
# program's tests bring their own X servers (xvfb-run, or Xvfb started by the test).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"

bash scripts/install-deps.sh

# Builds of other clones on this machine share the compiler cache.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=5G
jobs="$(nproc)"

# Every test runs on a virtual display, one Xvfb per ctest run: the editor's tests
# render components and the screenshot test opens real windows.
on_display() {
    xvfb-run -a -s "-screen 0 1920x1200x24" "$repo/tests/support/with-xsettings.sh" "$@"
}

run_suite() {
    local dir="$1"; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
    (cd "$dir" && on_display ctest --output-on-failure --parallel "$jobs" --timeout 900)
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=Release

echo "== address and undefined-behaviour sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$repo/tests/support/lsan.supp:print_suppressions=0"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTK4_SANITIZE=address,undefined -DTK4_BUILD_BENCHMARKS=OFF
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

echo "== thread sanitizer: the link, the processor, the bundle end to end and the editor's GUI tests"
# The programs that run our threads (labels link and core), the end-to-end tests of the
# built bundle (e2e) and the editor's GUI tests (gui), built by one target that collects
# them by those labels; the preload probe only checks the test plumbing. Any report fails
# the run; tsan.supp names only races inside the framework.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$repo/tests/support/tsan.supp"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTK4_SANITIZE=thread -DTK4_BUILD_BENCHMARKS=OFF
cmake --build build-tsan --parallel "$jobs" --target tk4_link_core_e2e_gui_tests
(cd build-tsan && on_display ctest --output-on-failure --parallel "$jobs" --timeout 900 -L 'link|core|e2e|gui' -E '^hid_preload_tests$')
unset TSAN_OPTIONS

for extra in tests/fuzz/run-fuzz.sh; do
    if [ -x "$extra" ]; then
        echo "== $extra"
        bash "$extra" 30
    fi
done
