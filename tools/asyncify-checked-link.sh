#!/usr/bin/env bash
# The web page's link, run as given, failed when Binaryen finds a pattern or
# a name of an Asyncify list that matches no function: a function renamed or
# gone would otherwise drop out of host/web/asyncify_remove.txt unseen, and
# the page would run instrumented where it was meant not to. A failed link
# leaves no output behind, so the next build links again.
#   asyncify-checked-link.sh LINKER ARGS...
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>"$log"
status=$?
cat "$log" >&2
[ "$status" -eq 0 ] || exit "$status"
if grep -q 'Asyncify [a-z]*list contained' "$log"; then
  echo "error: the Asyncify list names functions the program does not have (above): mend host/web/asyncify_remove.txt" >&2
  out=
  prev=
  for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
  done
  [ -n "$out" ] && rm -f "$out" "${out%.js}.wasm"
  exit 1
fi
