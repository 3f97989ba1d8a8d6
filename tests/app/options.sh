#!/usr/bin/env bash
# The one command-line grammar, tried on each of the five programs: the
# same table of cases, with each program's own valued option where it has one.
#   options.sh BUILD FILES
set -u
build=$(realpath "$1")
files=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/* "$work"/
cd "$work" || exit 1
# A window must never open here, whatever the test machine has.
unset DISPLAY WAYLAND_DISPLAY
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
run() {  # program args...: sets rc, out, err
  "$build/$1" "${@:2}" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}

# program | a valued option, written both ways | an operand that begins
# with "-" after "--", and the first line it gives on standard error ("" for
# none) with the exit status.
table=(
  "korvanda||--help|korvanda: unexpected argument --help|2"
  "korvanda-replay|--seed 7|-x||0"
  "korvanda-import|--date-order mdy|--x.csv|korvanda-import: --x.csv: file not found|2"
  "korvanda-check|--dir .|--dir|korvanda-check: unexpected --dir|2"
  "korvanda-export|--format json|--format|korvanda-export: unknown --format: drawings, tally CODE, subsets or a figure (see --help)|2"
)
# What follows the valued option, so the program does its work.
declare -A rest=([korvanda-replay]="Enter" [korvanda-import]="--dry-run --dir . Drova.TXT"
  [korvanda-check]="--against Drova.TXT" [korvanda-export]="drawings")

for row in "${table[@]}"; do
  IFS='|' read -r p valued dashed dashed_err dashed_rc <<<"$row"

  run "$p" --help
  help=$out
  check "$p --help" '[ $rc -eq 0 ] && [[ $out == "usage: $p "* ]] && [ -z "$err" ]'
  long=$(awk 'length($0) > 80' <<<"$help")
  check "$p --help fits 80 columns" '[ -z "$long" ]'
  run "$p" -h
  check "$p -h is --help" '[ $rc -eq 0 ] && [ "$out" = "$help" ]'
  run "$p" --he
  check "$p --he is --help" '[ $rc -eq 0 ] && [ "$out" = "$help" ]'
  run "$p" --version
  check "$p --version" '[ $rc -eq 0 ] && [[ $out =~ ^$p\ [0-9]+\.[0-9]+\.[0-9]+$ ]]'

  usage=$(sed -n '/^usage: /,/^$/p' <<<"$help" | sed '/^$/d')
  for bad in --frobnicate -x -hx --help=yes --version=1 ---; do
    run "$p" "$bad"
    check "$p $bad: 2, the reason, then the usage line" \
      '[ $rc -eq 2 ] && [ -z "$out" ] && [[ $(head -1 <<<"$err") == "$p: "* ]] && [ "$(tail -n +2 <<<"$err")" = "$usage" ]'
  done

  run "$p" -- "$dashed"
  check "$p -- $dashed: an operand, not an option" \
    '[ $rc -eq "$dashed_rc" ] && [ "$(head -1 <<<"$err")" = "$dashed_err" ]'

  [ -n "$valued" ] || continue
  read -r name value <<<"$valued"
  # shellcheck disable=SC2086
  run "$p" "$name" "$value" ${rest[$p]}
  spaced_rc=$rc spaced_out=$out
  check "$p $name $value works" '[ $rc -eq 0 ] && [ -n "$out" ]'
  # shellcheck disable=SC2086
  run "$p" "$name=$value" ${rest[$p]}
  check "$p $name=$value is $name $value" '[ $rc -eq "$spaced_rc" ] && [ "$out" = "$spaced_out" ]'
  # shellcheck disable=SC2086
  run "$p" ${rest[$p]} "$name"
  check "$p $name without its value" '[ $rc -eq 2 ] && [ "$(head -1 <<<"$err")" = "$p: $name needs a value" ]'
done
exit $fail
