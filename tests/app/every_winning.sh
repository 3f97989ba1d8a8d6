#!/usr/bin/env bash
# After a new drawing is imported, the subsets of all winning numbers count
# every drawing of Drova.TXT: the tallies the program and korvanda-export
# give, against counts made from Drova.TXT alone with awk.
#   every_winning.sh BINDIR FILES
set -eu
bin=$(realpath "$1")
files=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/* "$work"/
cd "$work"
printf '01/02/24 3-14-22-27-35\n' >new.txt
"$bin/korvanda-import" --dir . new.txt >/dev/null

# Each drawing line: a date MM/DD/YY, then five numbers between dashes or
# blanks. every: each number of each drawing; first: its first number.
drova_counts() {
  awk -v which="$1" '
    /^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9][ ]/ {
      line = $0; sub(/\r$/, "", line)
      n = split(substr(line, 9), f, /[- ]+/)
      k = 0
      for (i = 1; i <= n; i++) {
        if (f[i] == "") continue
        k++
        if (which == "every" || k == 1) count[f[i] + 0]++
      }
    }
    END { print "number,count"; for (i = 1; i <= 39; i++) print i "," (count[i] + 0) }' Drova.TXT
}

fail=0
for c in "1 every" "4 first"; do
  set -- $c
  if ! diff <(drova_counts "$2") <("$bin/korvanda-export" --dir . tally "$1") >diff.txt; then
    echo "tally $1 differs from Drova.TXT's own counts:"; head -20 diff.txt; fail=1
  fi
done

# The chart of all winning numbers shows the same counts: "n = count" pairs.
# Twice: the first run writes WINUMS.DTA anew, the second finds it current.
drova_counts every | tail -n +2 | tr ',' ' ' | sort -n >want.txt
for run in first second; do
  "$bin/korvanda-replay" --seed 7 Enter 5 1 >chart.txt || true
  grep -oE '[0-9]+ = [0-9]+' chart.txt | awk '{ print $1, $3 }' | sort -n >shown.txt
  if ! diff want.txt shown.txt >diff.txt; then
    echo "the $run chart of all winning numbers differs from Drova.TXT's own counts:"; head -20 diff.txt; fail=1
  fi
  [ "$(wc -l <shown.txt)" = 39 ] || { echo "the $run chart shows $(wc -l <shown.txt) counts, not 39"; fail=1; }
done
exit $fail
