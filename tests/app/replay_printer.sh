#!/usr/bin/env bash
# The replay driver's printer options and sounds, as a user runs them.
set -u
replay=$1
files=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$files"/* "$work"/
cd "$work"
printf 'one\r\ntwo\r\nthree\r\nfour\r\n%0100d\r\n' 0 >Korvanda.doc
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

"$replay" --printer paper.txt Enter 3 1 P Enter >/dev/null; rc=$?
check "printing ends at the main menu's key wait" '[ $rc -eq 0 ]'
check "every line printed, the long one in pieces of 80" \
  '[ "$(cat paper.txt)" = "$(printf "one\ntwo\nthree\nfour\n%080d\n%020d" 0 0)" ]'

out=$("$replay" --printer paper.txt --printer-fault 2:25 --printer-fault 4:27 Enter 3 1 P Enter x Esc); rc=$?
check "faults answered: 2 skipped, Esc at 4 stops" '[ "$(cat paper.txt)" = "$(printf "one\nthree")" ]'
out=$("$replay" --printer paper.txt --printer-fault 2:25 --printer-fault 4:27 Enter 3 1 P Enter)
check "the not-ready message" 'grep -qF "Turn the printer on and press any key to continue." <<<"$out"'
out=$("$replay" --printer paper.txt --printer-fault 2:25 --printer-fault 4:27 Enter 3 1 P Enter x)
check "the paper message" 'grep -qF "Printer is out of paper - add paper and press any key to continue." <<<"$out"'

err=$("$replay" Enter 3 1 PgDn 2>&1 >/dev/null)
check "the end tune on standard error" '[ "$err" = "$(printf "tone 1319 55 8\ntone 1568 55 8\ntone 1319 55 8")" ]'

for bad in "x:25" "0:25" "3:26" "3" "3:"; do
  "$replay" --printer-fault "$bad" >/dev/null 2>&1; rc=$?
  check "--printer-fault $bad refused" '[ $rc -eq 2 ]'
done
"$replay" --printer >/dev/null 2>&1; rc=$?
check "--printer without a file refused" '[ $rc -eq 2 ]'
exit $fail
