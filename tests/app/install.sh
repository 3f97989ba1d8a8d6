#!/usr/bin/env bash
# The installed program as a new user meets it: installed under a DESTDIR,
# started from an empty folder with an empty HOME.
#   install.sh BUILD_DIR SOURCE_DIR
set -u
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }
usr=$root/usr
for f in bin/korvanda bin/korvanda-replay bin/korvanda-import bin/korvanda-check bin/korvanda-export \
  share/applications/korvanda.desktop share/man/man1/korvanda.1.gz share/man/man1/korvanda-replay.1.gz \
  share/man/man1/korvanda-import.1.gz share/man/man1/korvanda-check.1.gz share/man/man1/korvanda-export.1.gz \
  share/doc/korvanda/README.md share/doc/korvanda/copyright \
  share/icons/hicolor/48x48/apps/korvanda.png share/icons/hicolor/256x256/apps/korvanda.png; do
  check "installs $f" '[ -f "$usr/$f" ]'
done
for f in "$source"/files/*; do
  check "ships ${f##*/}" 'cmp -s "$f" "$usr/share/korvanda/${f##*/}"'
done

mkdir -p "$work/home" "$work/empty"
cd "$work/empty" || exit 1
run() { env -u KORVANDA_DATA -u XDG_DATA_HOME HOME="$work/home" "$@"; }
data=$work/home/.local/share/korvanda

out=$(run "$usr/bin/korvanda-replay" Enter); rc=$?
check "reaches the main menu from an empty folder" '[ $rc -eq 0 ] && [[ "$(sed -n 9p <<<"$out")" == *"MAIN MENU"* ]]'
check "the current folder stays empty" '[ -z "$(ls -A)" ]'
for f in "$source"/files/*; do
  check "the data folder holds ${f##*/}" 'cmp -s "$f" "$data/${f##*/}"'
done
echo "my notes" >>"$data/Korvanda.doc"
run "$usr/bin/korvanda-replay" Enter >/dev/null
check "a second run keeps the user's change" '[ "$(tail -1 "$data/Korvanda.doc")" = "my notes" ]'

out=$(run env KORVANDA_DATA="$work/mine" "$usr/bin/korvanda-replay" Enter); rc=$?
check "KORVANDA_DATA names the folder" '[ $rc -eq 0 ] && [ -f "$work/mine/Drova.TXT" ]'
touch "$work/plain"
err=$(run env KORVANDA_DATA="$work/plain/sub" "$usr/bin/korvanda-replay" Enter 2>&1 >/dev/null); rc=$?
check "a folder that cannot be made ends with 2" '[ $rc -eq 2 ]'
check "in one line naming it" '[ "$(wc -l <<<"$err")" -eq 1 ] && [[ $err == *"$work/plain/sub"* ]]'

# The data tools on the data folder the program made: the shipped files
# show only the ten drawing days the history lacks.
out=$(run "$usr/bin/korvanda-check" 2>/dev/null); rc=$?
check "korvanda-check finds only the days the shipped history lacks" \
  '[ $rc -eq 1 ] && [[ $out == *"10 drawing days missing from Drova.TXT; 8 in Drova.TXT and 0 in PreDrova.TXT to look at" ]]'
out=$(run "$usr/bin/korvanda-export" drawings 2>/dev/null | head -2 | tail -1)
check "korvanda-export reads the program's data folder" '[ "$out" = "2023-06-15,7,21,29,36,39" ]'

for p in korvanda korvanda-replay korvanda-import korvanda-check korvanda-export; do
  out=$("$usr/bin/$p" --version); rc=$?
  check "$p --version" '[ $rc -eq 0 ] && [[ $out =~ ^$p\ [0-9]+\.[0-9]+\.[0-9]+$ ]]'
  out=$("$usr/bin/$p" --help); rc=$?
  check "$p --help" '[ $rc -eq 0 ] && [[ $out == "usage: $p "* ]]'
  err=$("$usr/bin/$p" --no-such-option 2>&1 >/dev/null); rc=$?
  check "$p refuses an unknown option with 2" '[ $rc -eq 2 ] && [[ $err == *"usage: $p "* ]]'
done

if command -v man >/dev/null; then
  for page in "$usr"/share/man/man1/*.1.gz; do
    out=$(MANWIDTH=80 man -l "$page" 2>"$work/man.err"); rc=$?
    check "man -l renders ${page##*/}" '[ $rc -eq 0 ] && grep -q "^NAME" <<<"$out" && [ ! -s "$work/man.err" ]'
  done
else
  echo "man is not installed: pages not rendered"
fi
# Under another prefix the pages name that prefix's files, and each page
# names the other four programs.
other=$work/other
DESTDIR=$other cmake --install "$build" --prefix /opt/kv >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAILED: cmake --install --prefix /opt/kv"; exit 1; }
page=$(zcat "$other/opt/kv/share/man/man1/korvanda.1.gz")
check "the page names the installed prefix's shipped files" '[[ $page == *"/opt/kv/share/korvanda/"* ]] && [[ $page != *"/usr/share/korvanda"* ]]'
for p in korvanda korvanda-replay korvanda-import korvanda-check korvanda-export; do
  also=$(zcat "$other/opt/kv/share/man/man1/$p.1.gz" | sed -n '/^\.SH SEE ALSO/,$p')
  for q in korvanda korvanda-replay korvanda-import korvanda-check korvanda-export; do
    [ "$p" = "$q" ] && continue
    check "$p(1) sees also $q(1)" 'grep -q "^\.BR ${q//-/\\\\-} (1)" <<<"$also"'
  done
done

if command -v desktop-file-validate >/dev/null; then
  check "the desktop entry is valid" 'desktop-file-validate "$usr/share/applications/korvanda.desktop"'
else
  echo "desktop-file-validate is not installed: entry not checked"
fi
exit $fail
