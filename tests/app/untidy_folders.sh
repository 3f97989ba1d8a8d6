#!/usr/bin/env bash
# The programs on folders as users leave them: escapes in the data files
# shown, not obeyed, by check, the dry run and the program's last line; two
# names that differ in case refused by name; imports and first uses killed
# at random moments, then a later run that finds the old or the new file and
# sweeps up what the killed one left; an endless input under a memory limit.
# usage: untidy_folders.sh IMPORT CHECK REPLAY FILES
set -u
import=$1 check=$2 replay=$3 files=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
fresh() { rm -rf "$work/d" && mkdir "$work/d" && cp "$files"/* "$work/d"/; }
esc=$'\033' bel=$'\007'

# Escapes and an OSC title in a drawing line's date and in a heading.
fresh
printf '%s\r\n' "06/1${esc}[2J  1-2-3-4-5" "${esc}]0;owned${bel}heading" >"$work/lines"
{ head -6 "$files/Drova.TXT"; cat "$work/lines"; tail -n +7 "$files/Drova.TXT"; } >"$work/d/Drova.TXT"
printf 'Draw Date,Winning Numbers\n7/1/2023,1-2-3-4-5\n' >"$work/new.csv"
for run in "check" "import --dry-run"; do
  if [ "$run" = check ]; then out=$("$check" --dir "$work/d" 2>&1); else out=$("$import" --dir "$work/d" --dry-run "$work/new.csv" 2>&1); fi
  check "$run: no escape byte" '[[ "$out" != *"$esc"* && "$out" != *"$bel"* ]]'
  check "$run: the bytes shown as cat -v shows them" '[[ "$out" == *"^["* ]]'
done
out=$("$import" --dir "$work/d" --dry-run "$work/new.csv" 2>&1)
check "the dry run shows the OSC heading" '[[ "$out" == *" ^[]0;owned^Gheading"* ]]'
out=$(cd "$work/d" && "$check" 2>&1)
check "check shows the date's escape" '[[ "$out" == *"06/1^[[2J"* ]]'
printf '%s\r\n' "01/${esc}[2J" >"$work/d/Drova.TXT"
out=$(cd "$work/d" && "$replay" Enter Enter 2>&1 >/dev/null)
check "the program's last line quotes the file visibly" '[[ "$out" == *"\"01/^[[2J\""* && "$out" != *"$esc"* ]]'

# Two names that differ only in case, and no exact one.
fresh
mv "$work/d/Drova.TXT" "$work/d/DROVA.TXT" && cp "$work/d/DROVA.TXT" "$work/d/drova.txt"
both="Drova.TXT: two files could be it, DROVA.TXT and drova.txt; rename or remove one"
for prog in "$import --dir $work/d $work/new.csv" "$check --dir $work/d"; do
  out=$($prog 2>&1); rc=$?
  check "${prog%% *}: refused naming both" '[ $rc -eq 2 ] && [[ "$out" == *"$both"* ]]'
done
out=$(cd "$work/d" && "$replay" Enter Enter 2>&1 >/dev/null)
check "the program names both" '[[ "$out" == *"$both"* ]]'
check "no new Drova.TXT beside them" '[ ! -e "$work/d/Drova.TXT" ]'

# Imports killed at random moments; then one that runs to its end.
big=$work/big.csv
echo "date,n1,n2,n3,n4,n5" >"$big"
for y in $(seq 2024 2026); do for m in $(seq -w 1 12); do for day in $(seq -w 1 28); do
  echo "$y-$m-$day,1,2,3,4,$((10#$day + 5))"
done; done; done >>"$big"
for try in $(seq 1 8); do
  fresh
  "$import" --dir "$work/d" "$big" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 4))$((RANDOM % 10))"
  kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  if cmp -s "$work/d/Drova.TXT" "$files/Drova.TXT"; then :; else
    check "try $try: a killed import leaves the old file or the whole new one" \
      '[ "$(grep -c "^../28/2[456]  " "$work/d/Drova.TXT")" -eq 36 ]'
  fi
  # What the killed one left, aged past the sweep's few minutes.
  find "$work/d" -name '.*.??????' -exec touch -d '10 minutes ago' {} +
  out=$("$import" --dir "$work/d" "$work/new.csv" 2>&1); rc=$?
  check "try $try: the next import runs ($out)" '[ $rc -eq 0 ]'
  check "try $try: nothing left behind" '[ -z "$(find "$work/d" -name ".*.??????")" ]'
done

# First uses killed at random moments; then one that runs to its end.
for try in $(seq 1 8); do
  rm -rf "$work/home"
  KORVANDA_DATA=$work/home "$replay" >/dev/null 2>&1 &
  pid=$!
  sleep "0.0$((RANDOM % 10))"
  kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  [ -d "$work/home" ] && find "$work/home" -name '.*.??????' -exec touch -d '10 minutes ago' {} +
  KORVANDA_DATA=$work/home "$replay" >/dev/null 2>&1
  check "first use $try: every shipped file whole" 'for f in "$files"/*; do cmp -s "$f" "$work/home/${f##*/}" || exit 1; done'
  check "first use $try: nothing left behind" '[ -z "$(find "$work/home" -name ".*.??????")" ]'
done

# An endless input under a memory limit: one line and exit 2, no abort.
# A sanitized build cannot start under the limit; it is skipped there.
if bash -c 'ulimit -v 600000; "$0" --version >/dev/null 2>&1' "$import" 2>/dev/null; then
  out=$(ulimit -v 600000; yes 'x' | "$import" --dir "$work/d" - 2>&1 >/dev/null); rc=$?
  check "out of memory: one line, exit 2 ($rc: $out)" '[ $rc -eq 2 ] && [ "$out" = "korvanda-import: out of memory" ]'
else
  echo "memory limit: skipped (this build cannot start under one)"
fi
exit $fail
