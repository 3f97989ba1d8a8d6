#!/usr/bin/env bash
# The long fuzz runs: every target listed in BUILD/fuzz_targets.txt, in
# parallel, each from a working copy of its corpus kept in the source tree,
# for SECONDS. Prints per target the runs, the edges at the start and at the
# end and the crashes (their inputs under BUILD/crashes/TARGET/). With
# KEEP=1 the kept corpus and what the run found are merged into a fresh
# folder, the fewest inputs that reach every edge either reached, which
# then replaces the corpus in the source tree, to be committed: the kept
# corpora never only grow. SECONDS 0 minimises without a fuzz run.
#
#   tools/fuzz.sh BUILD SECONDS [PARALLEL] [TARGET...]
set -u
build=$1 seconds=$2 parallel=${3:-2}
shift $(( $# >= 3 ? 3 : $# ))
list=$build/fuzz_targets.txt
[ -f "$list" ] || { echo "fuzz: $list is missing (configure with KORVANDA_FUZZ=ON)"; exit 1; }

run_one() {  # name corpus dict
  local name=$1 src=$2 dict=${3:-}
  local work=$build/corpus/$name crashes=$build/crashes/$name log=$build/logs/$name.log
  mkdir -p "$work" "$crashes" "$build/logs"
  rm -f "$build/logs/$name.kept.log"
  local opts=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" -rss_limit_mb=4096)
  [ -n "$dict" ] && opts+=(-dict="$dict")
  if [ "$seconds" -gt 0 ]; then
    "$build/$name" "${opts[@]}" "$work" "$src" >"$log" 2>&1
  else
    "$build/$name" -runs=0 -rss_limit_mb=4096 "$src" >"$log" 2>&1
  fi
  if [ "${KEEP:-0}" = 1 ]; then minimise "$name" "$src" "$work"; fi
}

# The fewest inputs of the folders that reach every edge they reach, in a
# fresh folder that then takes the place of src's files. Edges only (no hit
# counts), else nearly every input counts as new and the corpus only grows.
minimise() {  # name src folders...
  local name=$1 src=$2 fresh=$build/minimised/$1 log=$build/logs/$1.merge.log
  rm -rf "$fresh" && mkdir -p "$fresh"
  if "$build/$name" -merge=1 -use_counters=0 -rss_limit_mb=4096 "$fresh" "${@:2}" >"$log" 2>&1 &&
    [ -n "$(ls -A "$fresh")" ]; then
    find "$src" -maxdepth 1 -type f -delete
    cp "$fresh"/* "$src"/
    "$build/$name" -runs=0 -rss_limit_mb=4096 "$src" >"$build/logs/$name.kept.log" 2>&1
  else
    echo "fuzz: merging $name failed, its corpus left as it was (see $log)"
  fi
}

declare -a names=()
while read -r name corpus dict; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  run_one "$name" "$corpus" "$dict" &
done <"$list"
wait

printf '%-20s %8s %10s %12s %10s %8s %7s %10s\n' target minutes runs edges-start edges-end crashes corpus edges-kept
status=0
for name in "${names[@]}"; do
  log=$build/logs/$name.log
  start=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$')
  end=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
  crashes=$(find "$build/crashes/$name" -type f | wc -l)
  src=$(awk -v n="$name" '$1 == n { print $2 }' "$list")
  corpus=$(find "$src" -type f | wc -l)
  kept=-
  [ -f "$build/logs/$name.kept.log" ] && kept=$(grep -m1 -o 'INITED cov: [0-9]*' "$build/logs/$name.kept.log" | grep -o '[0-9]*$')
  printf '%-20s %8s %10s %12s %10s %8s %7s %10s\n' "$name" "$(awk -v s="$seconds" 'BEGIN { printf "%.1f", s / 60 }')" "${runs:-?}" "${start:-?}" "${end:-?}" \
    "$crashes" "$corpus" "${kept:-?}"
  [ "$crashes" -eq 0 ] && { [ -n "$runs" ] || [ "$seconds" -eq 0 ]; } || status=1
done
exit $status
