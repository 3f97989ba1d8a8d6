#!/usr/bin/env bash
# Random keys through korvanda-replay, in runs of RUN_KEYS keys each with a
# few printer faults, until KEYS keys have gone in. Every run must end at a
# key wait, or at the end of a quit, with nothing on standard error but the
# sounds: no failure screen's reason, no sanitizer report.
#
#   soak.sh REPLAY FILES KEYS [SEED]
# With MEMORY=1 one run takes all the keys instead, and the peak memory is
# printed against the key count (it must stay flat).
set -u
replay=$1 files=$2 total=$3 seed=${4:-1}
run_keys=${RUN_KEYS:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/* "$work"/
cd "$work" || exit 1

keys=(0 1 2 3 4 5 6 7 9 1 2 3 4 5 6 7 9 Enter Enter Esc Esc Esc Space Space Backspace Tab F1
      Up Down Left Right PgUp PgDn PgDn Home End P p x 1-2-3-4-5 7-21-29-36-39 05-5-12)
# Keys for one run, into the array run. After an 8 (which may be the main
# menu's quit) comes F1 then Esc, so most runs go on to their end.
make_keys() {
  run=()
  while [ ${#run[@]} -lt "$1" ]; do
    if [ $((RANDOM % 40)) -eq 0 ]; then
      run+=(8 F1 Esc)
    else
      run+=("${keys[RANDOM % ${#keys[@]}]}")
    fi
  done
}

RANDOM=$seed
fail=0
if [ "${MEMORY:-0}" = 1 ]; then
  make_keys "$total"
  # The keys themselves take memory (the arguments and the key script):
  # shown beside the peak, so what the program holds besides is clear.
  printf '%10s %12s %14s\n' keys peak-kB keys-held-kB
  for n in $((total / 20)) $((total / 10)) $((total / 4)) $((total / 2)) "$total"; do
    /usr/bin/time -f '%M' -o mem.txt "$replay" --seed "$seed" --printer /dev/null \
      --printer-fault 3:25 --printer-fault 40:27 "${run[@]:0:n}" >out.txt 2>err.txt
    held=$(printf '%s\n' "${run[@]:0:n}" | awk '{ b += length($0) + 1 + 8 + 2 * length($0) } END { printf "%d", b / 1024 }')
    printf '%10s %12s %14s\n' "$n" "$(cat mem.txt)" "$held"
  done
  exit 0
fi

done_keys=0 runs=0
while [ $done_keys -lt "$total" ]; do
  make_keys "$run_keys"
  faults=(--printer-fault $((1 + RANDOM % 20)):25 --printer-fault $((1 + RANDOM % 200)):27)
  "$replay" --seed $((seed + runs)) --printer /dev/null "${faults[@]}" "${run[@]}" >out.txt 2>err.txt
  rc=$?
  runs=$((runs + 1))
  done_keys=$((done_keys + ${#run[@]}))
  report=$(grep -v '^tone \|^beep' err.txt)
  quit_end=$([ $rc -eq 1 ] && [[ "$(sed -n 28p out.txt)" =~ ^(1F){80}$ ]] && echo yes)
  if [ -n "$report" ] || { [ $rc -ne 0 ] && [ "$quit_end" != yes ]; }; then
    echo "FAILED: run $runs (rc $rc) with ${faults[*]} and keys: ${run[*]}"
    head -40 err.txt
    head -27 out.txt
    fail=1
    break
  fi
done
echo "$runs runs, $done_keys keys"
exit $fail
