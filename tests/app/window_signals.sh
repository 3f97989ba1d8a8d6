#!/usr/bin/env bash
# The window ends on SIGINT, SIGTERM and SIGHUP as the terminal does: the
# process dies by the signal (the shell sees 128 + its number), and the data
# files are left as they were, with no temporary file beside them.
#   window_signals.sh KORVANDA FILES_DIR
set -u
# Job control, so the program started in the background does not ignore SIGINT.
set -m
korvanda=$(realpath "$1")
files=$(realpath "$2")
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

# A display of its own: Xvfb picks a free number and says which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAILED: Xvfb did not start"; exit 1; }
display=:$(head -1 "$work/display")

for sig in INT TERM HUP; do
  dir=$work/$sig
  mkdir "$dir"
  cp "$files"/* "$dir"/
  # No terminal on either side, so the program opens its window.
  (cd "$dir" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy "$korvanda" </dev/null >"$work/$sig.out" 2>&1) &
  pid=$!
  # At the opening picture's key wait: the window is open and idle.
  sleep 1.5
  check "SIG$sig: the window is open before the signal" 'kill -0 $pid 2>/dev/null'
  kill -s "$sig" "$pid"
  wait "$pid"
  rc=$?
  want=$((128 + $(kill -l "$sig")))
  check "SIG$sig ends the window with status $want (got $rc)" '[ $rc -eq $want ]'
  for f in "$files"/*; do
    check "SIG$sig leaves ${f##*/} as it was" 'cmp -s "$f" "$dir/${f##*/}"'
  done
  check "SIG$sig leaves no temporary file" '[ -z "$(ls -A "$dir" | grep "^\.[A-Za-z_]*\.\(TXT\|DTA\)\.")" ]'
done
[ $fail -eq 0 ] && echo "window signals: all checks passed"
exit $fail
