#!/usr/bin/env bash
# tools/install-deps.sh against stand-ins for dpkg-query and apt-get: what it
# counts as installed, how it waits for another install's lock, and the one
# line it gives when a package cannot be had.
#   install_deps.sh SOURCE_DIR
set -u
script=$(realpath "$1")/tools/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

# dpkg-query answers $STATUS for every package but $MISSING; apt-get logs its
# calls, refuses update with a held lock the first $LOCKED times, and cannot
# find $UNKNOWN.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
[ "$last" = "$MISSING" ] && exit 1
printf '%s' "$STATUS"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$LOG"
case "$*" in
  *update*)
    n=$(grep -c update "$LOG")
    if [ "$n" -le "$LOCKED" ]; then echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)"; exit 100; fi ;;
  *install*)
    case "$*" in *"$UNKNOWN"*) echo "E: Unable to locate package $UNKNOWN"; exit 100 ;; esac ;;
esac
exit 0
STUB
chmod +x "$work/bin/"*
run() { env PATH="$work/bin:$PATH" LOG="$work/log" "$@" bash "$script" 2>&1; }

rm -f "$work/log"
for status in "install ok installed" "install ok triggers-pending" "install ok triggers-awaited" "hold ok installed"; do
  out=$(run STATUS="$status" MISSING=none LOCKED=0 UNKNOWN=none); rc=$?
  check "'$status' counts as installed" '[ $rc -eq 0 ] && [ -z "$out" ] && [ ! -e "$work/log" ]'
done
out=$(run STATUS="install ok half-configured" MISSING=none LOCKED=0 UNKNOWN=none); rc=$?
check "a half-configured package is installed again" '[ $rc -eq 0 ] && grep -q "install .*tmux" "$work/log"'

rm -f "$work/log"
out=$(run STATUS="install ok installed" MISSING=tmux LOCKED=2 UNKNOWN=none); rc=$?
check "waits for the lock, then installs" '[ $rc -eq 0 ] && [ "$(grep -c update "$work/log")" -eq 3 ] && [[ $out == *"waiting for another package install"* ]]'
check "apt-get waits for dpkg's lock" 'grep "install" "$work/log" | grep -q "DPkg::Lock::Timeout"'

rm -f "$work/log"
out=$(run STATUS="install ok installed" MISSING=tmux LOCKED=0 UNKNOWN=tmux); rc=$?
check "a package that cannot be had fails in one line naming it" \
  '[ $rc -ne 0 ] && [ "$(grep -c . <<<"$out")" -eq 2 ] && [[ $(tail -1 <<<"$out") == "install-deps: could not install tmux: Unable to locate package tmux" ]]'

[ $fail -eq 0 ] && echo "install-deps: all checks passed"
exit $fail
