#!/usr/bin/env bash
# Every option and sub-command `chargelot --help` names is documented in the manual page and in
# the README, so the three cannot drift apart.
#   check-help.sh CHARGELOT MANPAGE README
set -euo pipefail
exe=$1
man=$2
readme=$3

help=$("$exe" --help)
"$exe" --version | grep -Eq '^chargelot [0-9]+\.[0-9]+\.[0-9]+$' || { echo "FAIL: --version: $("$exe" --version)"; exit 1; }
# Options, and the sub-commands (the word after "chargelot " in the usage lines).
options=$(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
commands=$(grep -oE '^ *(usage:)? *chargelot [a-z][a-z-]+' <<<"$help" | awk '{print $NF}' | sort -u)
if [ -z "$options" ] || [ -z "$commands" ]; then
  echo "FAIL: --help names no options or no commands"
  exit 1
fi
status=0
for word in $options $commands; do
  # The manual page writes a dash as \- .
  grep -qF -- "${word//-/\\-}" "$man" || { echo "FAIL: $word is in --help but not in $man"; status=1; }
  grep -qF -- "$word" "$readme" || { echo "FAIL: $word is in --help but not in $readme"; status=1; }
done
[ $status -eq 0 ] && echo "--help, the manual page and the README name the same options and commands"
exit $status
