#!/usr/bin/env bash
# Takes a picture of the standalone program's window under a virtual X server (Xvfb,
# no window manager) from a fresh home folder: docs/standalone-window.png by default.
# Needs a built program (bash scripts/run.sh, or a build in build/).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
program="${TK4_STANDALONE:-$repo/build/TolvaneTK4Control_artefacts/Release/Standalone/Tolvane TK4 Control}"
output="${1:-$repo/docs/standalone-window.png}"
mkdir -p "$(dirname "$output")"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" TK4_PROGRAM="$program" TK4_OUTPUT="$output" \
xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
    set -euo pipefail
    "$TK4_PROGRAM" > "$HOME/program.log" 2>&1 &
    pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name "^Tolvane TK4 Control$" | head -n 1)"
    # Let the first paint finish.
    sleep 1
    import -window "$window" "$TK4_OUTPUT"
    kill -TERM "$pid"
    wait "$pid"
'
echo "Wrote $output"
