#!/usr/bin/env bash
# Every screen of tests/app/screens.txt against its kept dump.
#   screens.sh REPLAY FILES            compare
#   UPDATE=1 screens.sh REPLAY FILES   write the dumps anew (then review the diff)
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
  if [ "${UPDATE:-}" = 1 ]; then
    printf '%s\n' "$out" >"$kept/$name.txt"
  elif ! diff -u "$kept/$name.txt" <(printf '%s\n' "$out") >"$work/diff"; then
    echo "CHANGED: $line ($name.txt)"; head -40 "$work/diff"; fail=1
  fi
done <"$here/screens.txt"
echo "$n screens checked"
exit $fail
