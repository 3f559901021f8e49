#!/bin/sh
# Writes the pictures of docs/screenshots/ from the scenarios beside this script, each on a fresh
# store (nothing of a player's progress is read or written):
#
#   tools/content/make_screenshots.sh [CHARGELOT]     # default ./build/dev/chargelot
#
# Phone pictures are 540 x 960 (9:16); "-tall" ones 540 x 1170 (a 9:19.5 phone) and "-wide" ones
# 960 x 540 (a 16:9 desktop window).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/dev/chargelot}
out=$root/docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
shot() {  # shot SCENARIO SIZE NAME
  rm -rf "$data/store" && mkdir -p "$data/store"
  "$game" screenshot --data-dir "$data/store" --frames 3 --scenario "$here/screenshots/$1.scenario" \
    --size "$2" --out "$out/$3.png" >/dev/null
  echo "$out/$3.png"
}
for s in menu level-11-in-play level-complete level-1-tutorial level-24-colours level-26-too-high level-failed \
  no-connection pause-card level-map; do
  shot "$s" 540x960 "$s"
done
shot level-17-in-play 960x540 level-17-wide
shot menu 960x540 menu-wide
shot level-11-in-play 540x1170 level-11-tall
shot level-complete 960x540 level-complete-wide
