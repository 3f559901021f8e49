#!/usr/bin/env bash
# The authored level files, car templates and materials are exactly what the level table builds:
# the table (tools/content/make_levels.py) goes through `chargelot build-levels` into a copy of
# the content folder, which must then equal the checked-in one byte for byte.
set -euo pipefail
chargelot=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/content" "$work/content"
rm -f "$work"/content/levels/*.json "$work"/content/cars/*.json
python3 "$source_dir/tools/content/make_levels.py" --json > "$work/table.json"
"$chargelot" build-levels --content "$work/content" < "$work/table.json"
diff -r "$source_dir/content" "$work/content"
