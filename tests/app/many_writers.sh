#!/usr/bin/env bash
# Several writers on one data folder at once: two or four imports started
# with random delays, of drawings or (--pretest) of drawing days, some while
# the program writes its derived files. Each import adds a day of its own;
# afterwards every import that said it wrote has its day in the file, every
# one refused said why, and no drawing of the folder is lost.
# usage: many_writers.sh IMPORT REPLAY FILES [TRIES]   (20 in the suite; 300 by hand)
set -u
import=$1 replay=$2 files=$3 tries=${4:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0 imports=0 wrote=0 refused=0
failed() { echo "FAILED (try $1): $2"; fail=1; }

# Writer k's day: July k, 2023, and its drawing, a results-table row or a
# drawing day in PreDrova.TXT's form.
day_of() { date -u -d "2023-07-$(printf %02d "$1")" "$2"; }
table_row() { echo "Draw Date,Winning Numbers"; echo "$(day_of "$1" +%m/%d/%Y),1-2-3-4-$((10 + $1))"; }
pretest_day() {
  day_of "$1" '+%A, %B %-d, %Y' | tr a-z A-Z
  echo "DRAWING MACHINE 1"; echo "BALL SET: A"; echo "FIRST PRE-TEST: 01-02-03-04-$((10 + $1))"
}

for try in $(seq 1 "$tries"); do
  d=$work/t$try
  mkdir "$d" && cp "$files"/* "$d"/
  writers=$((try % 2 == 0 ? 4 : 2))
  pretest=$(( (try / 2) % 2 ))
  if [ $pretest -eq 1 ]; then file=PreDrova.TXT flag=--pretest; else file=Drova.TXT flag=; fi
  before=$(grep -c . "$d/$file")
  for k in $(seq 1 $writers); do
    if [ $pretest -eq 1 ]; then pretest_day "$k"; else table_row "$k"; fi >"$d/in$k.txt"
  done
  # Every third try the program converts Drova.TXT meanwhile.
  [ $((try % 3)) -eq 0 ] && (cd "$d" && rm -f WINUMS.DTA && "$replay" >/dev/null 2>"$d/replay.err"; echo $? >"$d/replay.rc") &
  for k in $(seq 1 $writers); do
    (sleep "0.0$((RANDOM % 10))"; "$import" --dir "$d" $flag "$d/in$k.txt" >"$d/out$k" 2>"$d/err$k"; echo $? >"$d/rc$k") &
  done
  wait
  written=0
  for k in $(seq 1 $writers); do
    rc=$(cat "$d/rc$k") out=$(cat "$d/out$k") err=$(cat "$d/err$k")
    if [ $pretest -eq 1 ]; then mark=$(head -1 "$d/in$k.txt"); else mark=$(day_of "$k" +%m/%d/%y); fi
    there=$(grep -c "^$mark" "$d/$file")
    imports=$((imports + 1))
    if [ "$rc" -eq 0 ] && [[ "$out" == *"1 added"*"written, the old file kept as"* ]]; then
      written=$((written + 1)) wrote=$((wrote + 1))
      [ "$there" -eq 1 ] || failed "$try" "import $k said it wrote, yet its day is not in $file"
    elif [ "$rc" -eq 2 ] && [[ "$err" == *"being written by"*"nothing written"* ]]; then
      refused=$((refused + 1))
      [ "$there" -eq 0 ] || failed "$try" "import $k said it wrote nothing, yet its day is in $file"
    else
      failed "$try" "import $k: exit $rc: $out $err"
    fi
  done
  lines_per_day=$([ $pretest -eq 1 ] && echo 5 || echo 1)
  after=$(grep -c . "$d/$file")
  [ "$after" -eq $((before + written * lines_per_day)) ] ||
    failed "$try" "$file has $after lines, not $before and $written new days"
  if [ -f "$d/replay.rc" ] && [ "$(cat "$d/replay.rc")" -ne 0 ]; then
    failed "$try" "the program beside the imports: $(cat "$d/replay.err")"
  fi
  leftovers=$(find "$d" -name '.*.??????' | wc -l)
  [ "$leftovers" -eq 0 ] || failed "$try" "$leftovers temporary files left"
  rm -rf "$d"
done
echo "many writers: $tries tries, $imports imports: $wrote wrote their day, $refused refused after waiting$([ $fail -eq 0 ] && echo ", nothing lost, every message true")"
exit $fail
