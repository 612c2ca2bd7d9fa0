#!/usr/bin/env bash
# run-fuzz.sh SECONDS
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for SECONDS:
# the multicast DNS reader on a copy of the recorded packets, and the processor's state
# restore (built with our shared code in build-fuzz) on a saved state. Exits non-zero on
# any finding.
set -euo pipefail

seconds="${1:-30}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tk4-fuzz.XXXXXX")"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT INT TERM

cxx="${CXX_FUZZ:-}"
if [ -z "$cxx" ]; then
    for candidate in clang++ clang++-14; do
        if command -v "$candidate" >/dev/null; then cxx="$candidate"; break; fi
    done
fi
[ -n "$cxx" ] || { echo "run-fuzz.sh: clang++ not found" >&2; exit 2; }

"$cxx" -std=c++17 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" \
    "$root/tests/fuzz/MdnsParserFuzz.cpp" "$root/src/link/MdnsPacket.cpp" \
    -o "$work/mdns_parser_fuzz"

# The state target needs JUCE and our code, so it is built by CMake with the same clang.
cc="${cxx/clang++/clang}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DTK4_SANITIZE=fuzzer-no-link,address,undefined -DTK4_BUILD_FUZZERS=ON -DTK4_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-fuzz" --target tk4_state_fuzz --parallel "${FUZZ_JOBS:-$(nproc)}"

mkdir -p "$work/mdns/corpus" "$work/state/corpus" "$work/artifacts" "$work/home"
cp "$root"/tests/data/mdns/*.bin "$work/mdns/corpus/"
# An odd first byte makes the target frame the rest as a saved state.
for f in "$root"/tests/data/state/*.xml; do
    { printf '\001'; cat "$f"; } > "$work/state/corpus/$(basename "$f").bin"
done

# fuzz NAME PROGRAM MAX_LEN: runs one target on its corpus; findings land in artifacts.
status=0
fuzz() {
    local name="$1" program="$2" max_len="$3"
    echo "Fuzzing $name for ${seconds} s"
    ( cd "$work/$name" && HOME="$work/home" ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$name-" corpus ) || status=$?
}
fuzz mdns "$work/mdns_parser_fuzz" 2048
fuzz state "$root/build-fuzz/tests/fuzz/tk4_state_fuzz" 65536

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    echo "run-fuzz.sh: the fuzzer reported a problem (exit $status)" >&2
    for f in "$work"/artifacts/*; do
        [ -e "$f" ] || continue
        echo "== $(basename "$f")" >&2
        od -An -tx1 -v "$f" | head -40 >&2
    done
    [ "$status" -ne 0 ] || status=1
    exit "$status"
fi
echo "run-fuzz.sh: no findings"
