#!/usr/bin/env bash
# Every screen of tests/app/screens.txt against its kept dump: the golden
# files of tests/support/golden.h, with its one switch.
#   screens.sh REPLAY FILES                            compare
#   KORVANDA_UPDATE_GOLDEN=1 screens.sh REPLAY FILES   write the dumps anew (then review the diff)
set -u
replay=$(realpath "$1")
files=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
kept=$here/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$kept"
fail=0 n=0
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  n=$((n + 1))
  name=$(printf '%02d' "$n")-$(tr ' ' '_' <<<"$line" | tr -cd 'A-Za-z0-9_-' | cut -c1-60)
  rm -rf "$work"/run && mkdir "$work"/run && cp "$files"/* "$work"/run/
  # shellcheck disable=SC2086
  out=$(cd "$work"/run && "$replay" --seed 7 --png "$work"/shot.png $line 2>&1; echo "exit $?"
    echo "png $(sha256sum <"$work"/shot.png | cut -c1-16)")
  if [ -n "${KORVANDA_UPDATE_GOLDEN:-}" ] && [ "$KORVANDA_UPDATE_GOLDEN" != 0 ]; then
    printf '%s\n' "$out" >"$kept/$name.txt"
  elif [ ! -f "$kept/$name.txt" ]; then
    echo "MISSING: $line ($name.txt): KORVANDA_UPDATE_GOLDEN=1 writes it"; fail=1
  elif ! diff -u "$kept/$name.txt" <(printf '%s\n' "$out") >"$work/diff"; then
    echo "CHANGED: $line ($name.txt): KORVANDA_UPDATE_GOLDEN=1 rewrites it"; head -40 "$work/diff"; fail=1
  fi
done <"$here/screens.txt"
echo "$n screens checked"
exit $fail
