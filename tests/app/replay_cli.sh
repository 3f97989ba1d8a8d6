#!/usr/bin/env bash
# The replay driver as a user runs it: keys as arguments, the dump on
# standard output, 0 at a key wait and 1 when the program ended.
set -u
replay=$1
files=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/* "$work"/
cd "$work"
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

out=$("$replay" Enter); rc=$?
check "stops at a key wait with 0" '[ $rc -eq 0 ]'
check "first line names the mode" '[ "$(sed -n 1p <<<"$out")" = "mode text 80x25" ]'
check "second line gives the cursor" '[[ "$(sed -n 2p <<<"$out")" =~ ^cursor\ 23\ [0-9]+\ visible$ ]]'
check "main menu on row 7" '[[ "$(sed -n 9p <<<"$out")" == *"MAIN MENU"* ]]'
check "25 rows of text and 25 of attributes" '[ "$(wc -l <<<"$out")" -eq 52 ]'
check "attributes are hex pairs" '[[ "$(sed -n 28p <<<"$out")" =~ ^(6E){80}$ ]]'

out=$("$replay" Enter 8 x); rc=$?
check "ends with 1 after quit" '[ $rc -eq 1 ]'
check "quit leaves bright white on blue" '[[ "$(sed -n 28p <<<"$out")" =~ ^(1F){80}$ ]]'
check "cursor at the top left" '[ "$(sed -n 2p <<<"$out")" = "cursor 1 1 visible" ]'

out=$("$replay" --png start.png); rc=$?
check "opens on the quick-pick picture" '[ "$(sed -n 1p <<<"$out")" = "mode graphics 320x200x256" ]'
check "five numbers on it" '[ "$(grep -c "^banner " <<<"$out")" -eq 5 ]'
check "its PNG is 320 x 200" '[ "$(od -An -tx1 -j16 -N8 start.png | tr -d " \n")" = "00000140000000c8" ]'

rm -f PreDrova.TXT
out=$("$replay" Enter 5 1); rc=$?
check "missing file screen" '[[ "$(sed -n 12p <<<"$out")" == "All files for Korvanda must be in the same directory"* ]]'
err=$("$replay" Enter 5 1 x 2>&1 >/dev/null); rc=$?
check "the end names the missing file" '[ $rc -eq 1 ] && [ "$err" = "korvanda: PreDrova.TXT: file not found" ]'
cp Drova.TXT Drova.keep
printf 'VELOR DROVA\r\n06/15/23  7-21-29-36-39\r\n06/1\r\n' >Drova.TXT
err=$("$replay" Enter x 2>&1 >/dev/null); rc=$?
check "the end names a short drawing line" \
  '[ $rc -eq 1 ] && [ "$err" = "korvanda: Drova.TXT line 3: the drawing \"06/1\" is shorter than its date (MM/DD/YY)" ]'
mv Drova.keep Drova.TXT

"$replay" --seed >/dev/null 2>&1; rc=$?
check "bad option is refused with 2" '[ $rc -eq 2 ]'
err=$("$replay" --sede 7 Enter 2>&1 >/dev/null); rc=$?
check "unknown option is refused with 2" '[ $rc -eq 2 ]'
check "with the usage line" '[[ $err == *"usage: korvanda-replay "* ]]'
out=$("$replay" -- --x); rc=$?
check "keys after -- may start with --" '[ $rc -eq 0 ] && [ "$(sed -n 1p <<<"$out")" = "mode graphics 320x200x256" ]'
exit $fail
