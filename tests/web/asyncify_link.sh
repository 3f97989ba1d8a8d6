#!/usr/bin/env bash
# The web link's check of the Asyncify list, on a stand-in linker that says
# what Binaryen says: a clean link passes with its output, a list line that
# matches nothing fails it and leaves no output, a failed link keeps its status.
#   asyncify_link.sh ROOT
set -u
link=$(realpath "$1")/tools/asyncify-checked-link.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fails=0
# said by the linker on stderr | the linker's status | the status wanted | output left
while IFS='|' read -r said status want left; do
  rm -f page.js page.wasm
  bash "$link" sh -c 'touch page.js page.wasm; [ -z "$1" ] || echo "$1" >&2; exit "$2"' linker "$said" "$status" \
    -o page.js 2>/dev/null
  got=$?
  [ -e page.js ] && [ -e page.wasm ] && now=yes || now=no
  if [ "$got" -ne "$want" ] || [ "$now" != "$left" ]; then
    echo "FAIL: linker said '$said', exit $status: got exit $got, output left $now (want $want, $left)"
    fails=1
  fi
done <<'CASES'
|0|0|yes
warning: some other warning|0|0|yes
warning: Asyncify removelist contained a non-matching pattern: a::B* (a::B*)|0|1|no
warning: Asyncify removelist contained a non-existing function name: memchrx|0|1|no
|3|3|yes
CASES
[ "$fails" -eq 0 ] && echo "asyncify link check: all cases pass"
exit "$fails"
