#!/usr/bin/env bash
# The game as a user gets it, run from where it lands, with nothing pointing it at its content:
#
#   check-install.sh prefix BUILD_DIR   cmake --install into a fresh prefix, then move the prefix
#   check-install.sh deb BUILD_DIR      cpack's .deb, unpacked with dpkg -x
#
# Each time: a short headless run, check-content and a few levels of autoplay, from a working
# folder far from the source tree; then the content is taken away and the executable must say
# where it looked, and a content/ folder beside the executable must do instead.
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case "$mode" in
  prefix)
    cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
    mv "$work/first" "$work/moved"
    root="$work/moved"
    ;;
  deb)
    cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
    debs=("$work"/pkg/chargelot_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no chargelot_*.deb: $(ls "$work/pkg")"
    deb=${debs[0]}
    # Depends comes from dpkg-shlibdeps: the libraries the executable really links, with versions.
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for lib in libc6 libstdc++6 libsdl2-2.0-0 libcurl4 libsqlite3-0 libgl1 fonts-dejavu-core; do
      [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
    [[ "$depends" == *"libc6 (>="* ]] || fail "Depends has no computed version for libc6: $depends"
    dpkg -x "$deb" "$work/root"
    root="$work/root/usr"
    ;;
  *)
    fail "mode is prefix or deb, not $mode"
    ;;
esac

exe="$root/bin/chargelot"
for f in bin/chargelot share/chargelot/content/scenes/main.json share/chargelot/content/icons/chargelot.png \
         share/applications/chargelot.desktop share/man/man6/chargelot.6.gz \
         share/icons/hicolor/16x16/apps/chargelot.png share/icons/hicolor/256x256/apps/chargelot.png; do
  [ -e "$root/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$root/share/applications/chargelot.desktop" || fail "desktop entry"
if [ "$mode" = deb ]; then
  [ "$("$exe" --version)" = "chargelot $(dpkg-deb -f "$deb" Version)" ] ||
    fail "--version says '$("$exe" --version)', the package $(dpkg-deb -f "$deb" Version)"
fi

# Far from the source tree, with no content named anywhere.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset CHARGELOT_CONTENT_DIR
export CHARGELOT_DATA_DIR="$work/data"
run() {
  local log="$work/run.log"
  "$exe" "$@" >"$log" 2>&1 || { cat "$log"; fail "chargelot $* exited $?"; }
  cat "$log"
}
run --headless --frames 60 | grep "ran 60 frames" || fail "the headless run did not run 60 frames"
run check-content | tail -1
run autoplay --levels 1-3 | tail -1

# Without its content the executable names every place it looked, and refuses to start.
mv "$root/share/chargelot/content" "$work/content"
if "$exe" check-content >"$work/missing.log" 2>&1; then
  fail "check-content passed with no content anywhere"
fi
cat "$work/missing.log"
grep -qF "$root/share/chargelot/content" "$work/missing.log" || fail "the message does not name the installed folder"
grep -qF "$root/bin/content" "$work/missing.log" || fail "the message does not name the folder beside the executable"
grep -q "source tree" "$work/missing.log" && fail "an installed executable looked in the source tree"

# A content/ folder beside the executable serves as well.
mv "$work/content" "$root/bin/content"
run check-content | tail -1
echo "$mode: the installed game runs from $root"
