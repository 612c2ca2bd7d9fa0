#!/usr/bin/env bash
# Runs a command with an XSETTINGS manager on the display in DISPLAY, as a desktop session
# has one. JUCE asks it for the theme name and the scale; without one, JUCE forks gsettings
# from a process whose threads already run and allocates in the child before exec, and
# under a sanitizer that child can spin for ever on an allocator lock another thread held
# at the fork, long after its test has ended.
set -euo pipefail
xsettingsd --config "$(dirname "$0")/xsettingsd.conf" 2> /dev/null &
manager=$!
trap 'kill "$manager" 2> /dev/null || true' EXIT
# The manager serves once its window carries the settings.
for _ in $(seq 100); do
    xprop -name xsettingsd _XSETTINGS_SETTINGS > /dev/null 2>&1 && break
    sleep 0.05
done
"$@"
