#!/usr/bin/env bash
# scripts/play with no display: it stops at once, before installing or building anything, and
# says how to run the game without a window.
set -uo pipefail
play="$(dirname "$0")/../../scripts/play"
# A broken check would go on to set up and build; the time limit ends that as a failure.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 bash "$play" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "FAIL: scripts/play exited $status, not 1"; exit 1; }
grep -qF -- "--headless" <<<"$out" || { echo "FAIL: the message does not say how to run headless"; exit 1; }
grep -qF "xvfb-run" <<<"$out" || { echo "FAIL: the message does not name xvfb-run"; exit 1; }
