#!/usr/bin/env bash
# run-fuzz.sh SECONDS
# Builds the multicast DNS reader's fuzz target with clang (libFuzzer, ASan, UBSan) and
# runs it for SECONDS on a copy of the recorded packets. Exits non-zero on any finding.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tk4-mdns-fuzz.XXXXXX")"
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

mkdir -p "$work/corpus" "$work/artifacts"
cp "$root"/tests/data/mdns/*.bin "$work/corpus/"

echo "Fuzzing the multicast DNS reader for ${seconds} s"
status=0
( cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./mdns_parser_fuzz -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" corpus ) || status=$?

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
