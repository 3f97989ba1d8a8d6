#!/usr/bin/env bash
# The derived files on a real full disk and a real read-only disk: a tmpfs
# in a mount namespace of this test's own (skipped, 77, where none can be
# made). WINUMS.DTA at start-up and BALL_SET.DTA at the first graph each
# fail to be written: the failure screen, the reason on standard error once
# it is left, the previous file byte for byte, no temporary file left.
set -u
replay=$1 files=$2
if [ "${3:-}" != inside ]; then
  unshare -rm true 2>/dev/null || { echo "no mount namespace here"; exit 77; }
  exec unshare -rm bash "$0" "$replay" "$files" inside
fi

fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }
scratch=$(mktemp -d)
trap 'umount "$scratch/disk" 2>/dev/null; rm -rf "$scratch"' EXIT

# The conversion of the shipped Drova.TXT, made where there is room.
mkdir "$scratch/ok" && cp "$files"/* "$scratch/ok/" && (cd "$scratch/ok" && "$replay" Enter >/dev/null 2>&1)
winums_now=$scratch/ok/WINUMS.DTA
[ -s "$winums_now" ] || { echo "FAILED: no WINUMS.DTA made on a good disk"; exit 1; }
printf '12/31/97 1 2 3 4 5 \r\n' >"$scratch/stale_winums"
printf 'Z9 1 2 3 4 5 \r\n' >"$scratch/stale_ball_set"

# disk: full or read-only; which: the file that fails; keys to where it is written.
run_case() {
  local disk=$1 which=$2; shift 2
  local d=$scratch/disk
  mkdir -p "$d"
  mount -t tmpfs -o size=8m tmpfs "$d" || { echo "FAILED: cannot mount a tmpfs"; fail=1; return; }
  cp "$files"/* "$d/"
  if [ "$which" = WINUMS.DTA ]; then cp "$scratch/stale_winums" "$d/WINUMS.DTA"; else cp "$winums_now" "$d/WINUMS.DTA"; fi
  cp "$scratch/stale_ball_set" "$d/BALL_SET.DTA"
  cp "$d/WINUMS.DTA" "$scratch/winums_before"
  if [ "$disk" = full ]; then
    dd if=/dev/zero of="$d/filler" bs=4k 2>/dev/null
  else
    mount -o remount,ro "$d"
  fi
  local out rc
  out=$(cd "$d" && "$replay" "$@" 2>"$scratch/err"); rc=$?
  local what="$which on a $disk disk"
  check "$what: stops at the failure screen's key wait" '[ $rc -eq 0 ]'
  check "$what: the failure screen" 'grep -qF "An error has occurred that shows that something in your system setup is not" <<<"$out"'
  local reason="No space left on device"
  [ "$disk" = full ] || reason="Read-only file system"
  (cd "$d" && "$replay" "$@" x >/dev/null 2>"$scratch/err_end"); rc=$?
  check "$what: ends with 1 after the key" '[ $rc -eq 1 ]'
  check "$what: says why on standard error" 'grep -qxF "korvanda: $which: $reason" "$scratch/err_end"'
  check "$what: WINUMS.DTA as it was" 'cmp -s "$d/WINUMS.DTA" "$scratch/winums_before"'
  check "$what: BALL_SET.DTA as it was" 'cmp -s "$d/BALL_SET.DTA" "$scratch/stale_ball_set"'
  check "$what: no temporary file" '[ -z "$(cd "$d" && ls -A | grep "^\." | grep -vxF .korvanda.lock)" ]'
  check "$what: no sanitizer report" '! grep -q "Sanitizer\|runtime error" "$scratch/err"'
  umount "$d"
}

for disk in full read-only; do
  run_case "$disk" WINUMS.DTA Enter
  run_case "$disk" BALL_SET.DTA Enter 4 1
done
exit $fail
